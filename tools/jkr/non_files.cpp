// jkr import FILE.non OUT.jkr: turns a puzzle of the plain .non format into the game's scrambled
// puzzle file; a puzzle the Board cannot hold is refused.
// jkr export FILE OUT.non: writes the clues of a puzzle (or of a saved game's puzzle) as .non,
// with the solution as its goal when the solver finds exactly one.
#include <fstream>
#include <iostream>
#include <sstream>

#include "model/errors.h"
#include "rules/board_clues.h"
#include "rules/non_format.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int Failure(const std::string& command, const std::string& message) {
    std::cerr << "jkr " << command << ": " << message << '\n';
    return kFailed;
}

int Import(const Args& args) {
    if (args.size() != 2) return UsageError("import");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return Failure("import", "cannot read " + args[0]);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nonogram::NonPuzzle puzzle = nonogram::ParseNon(text.str());
        nonogram::CheckFitsBoard(puzzle.clues);
        nonogram::WritePuzzleFile(puzzle.clues, args[1]);
    } catch (const nonogram::NonFormatError& e) {
        return Failure("import", args[0] + ": " + e.what());
    } catch (const nonogram::GameError& e) {
        return Failure("import", nonogram::ReportText(e.what()));
    }
    return kOk;
}

int Export(const Args& args) {
    if (args.size() != 2) return UsageError("export");
    nonogram::NonPuzzle puzzle;
    try {
        puzzle.clues = nonogram::CluesFromBoard(LoadGameFile(args[0]));
    } catch (const nonogram::GameError& e) {
        return Failure("export", nonogram::ReportText(e.what()));
    }
    nonogram::SolveOptions options;
    options.timeLimitSeconds = 10.0;
    const nonogram::SolveResult result = nonogram::Solve(puzzle.clues, options);
    if (result.solutions.size() == 1 && result.verdict != nonogram::TVerdict::vdTimedOut) puzzle.goal = result.solutions[0];
    std::ofstream out(args[1], std::ios::binary);
    out << nonogram::FormatNon(puzzle);
    out.close();
    if (!out) return Failure("export", "cannot write " + args[1]);
    return kOk;
}

}  // namespace

JKR_COMMAND("import", "FILE.non OUT.jkr", Import);
JKR_COMMAND("export", "FILE OUT.non", Export);

}  // namespace jkr
