// jkr solve [--limit SECONDS] FILE: solves a puzzle (or the puzzle of a saved game) from its
// clues alone and prints the verdict and the solution; for several solutions two of them.
// Exit 0 when a solution was found (unique or not), 1 when the file cannot be loaded, the clues
// have no solution or the time ran out, 2 for wrong arguments.
#include <iostream>

#include "model/errors.h"
#include "rules/board_clues.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int SolveCommand(const Args& arguments) {
    Args args = arguments;
    nonogram::SolveOptions options;
    if (!TakeLimit(args, options.timeLimitSeconds) || args.size() != 1) return UsageError("solve");
    nonogram::Clues clues;
    try {
        clues = nonogram::CluesFromBoard(LoadGameFile(args[0]));
    } catch (const nonogram::GameError& e) {
        std::cerr << "error: " << nonogram::ReportText(e.what()) << '\n';
        return kFailed;
    }
    const nonogram::SolveResult result = nonogram::Solve(clues, options);
    std::cout << nonogram::VerdictText(result.verdict) << '\n';
    for (std::size_t i = 0; i < result.solutions.size(); ++i) {
        if (result.solutions.size() > 1) std::cout << (i ? "\n" : "") << "solution " << i + 1 << ":\n";
        PrintGrid(std::cout, result.solutions[i]);
    }
    return result.solutions.empty() || result.verdict == nonogram::TVerdict::vdTimedOut ? kFailed : kOk;
}

}  // namespace

JKR_COMMAND("solve", "[--limit SECONDS] FILE", SolveCommand);

}  // namespace jkr
