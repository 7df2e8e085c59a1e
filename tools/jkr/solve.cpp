// jkr solve [--limit SECONDS] FILE: solves a puzzle (of any file that puzzle_files.h reads, larger
// than the game's Board too) from its clues alone and prints the verdict and the solution; for
// several solutions two of them.
// Exit 0 when a solution was found (unique or not), 1 when the file cannot be loaded, the clues
// have no solution or the time ran out, 2 for wrong arguments.
#include <iostream>

#include "tools/jkr/game_file.h"
#include "tools/jkr/puzzle_files.h"

namespace jkr {
namespace {

void PrintSolutions(const nonogram::Clues&, const nonogram::SolveResult& result) {
    std::cout << nonogram::VerdictText(result.Verdict) << '\n';
    for (std::size_t i = 0; i < result.Solutions.size(); ++i) {
        if (result.Solutions.size() > 1)
            std::cout << (i ? "\n" : "") << "solution " << i + 1 << ":\n";
        PrintGrid(std::cout, result.Solutions[i]);
    }
}

int SolveCommand(const Args& args) { return RunSolverCommand("solve", args, PrintSolutions); }

}  // namespace

JKR_COMMAND(
    "solve", "[--limit SECONDS] FILE", SolveCommand,
    "Solves a puzzle from its clues alone.\n\n"
    "Prints the verdict (\"solved by line logic\", \"solved uniquely, needs search\", \"several\n"
    "solutions\", \"no solution\", \"timed out\") and the solution (\"#\" filled, \".\" empty);\n"
    "for several solutions two of them. Exit 0 when it found a solution, 1 when the file\n"
    "does not load, there is no solution or the time ran out.\n\n" JKR_PUZZLE_FILE_HELP);

}  // namespace jkr
