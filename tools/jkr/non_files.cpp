// jkr import FILE.non OUT.jkr: turns a puzzle of the plain .non format into the game's scrambled
// puzzle file; a puzzle the Board cannot hold is refused.
// jkr export FILE OUT.non: writes the clues of a puzzle (or of a saved game's puzzle) as .non,
// with the solution as its goal when the solver finds exactly one.
#include "model/safe_replacement.h"
#include "rules/board_clues.h"
#include "rules/non_format.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int Import(const Args& args) {
    const nonogram::NonPuzzle puzzle = nonogram::ParseNon(ReadWholeFile(args[0]));
    nonogram::CheckFitsBoard(puzzle.Clues);
    nonogram::WritePuzzleFile(puzzle.Clues, args[1]);
    return kOk;
}

int Export(const Args& args) {
    nonogram::NonPuzzle puzzle;
    puzzle.Clues = nonogram::CluesFromBoard(LoadGameFile(args[0]));
    nonogram::SolveOptions options;
    options.TimeLimitSeconds = 10.0;
    const nonogram::SolveResult result = nonogram::Solve(puzzle.Clues, options);
    if (result.Solutions.size() == 1 && result.Verdict != nonogram::Verdict::TimedOut)
        puzzle.Goal = result.Solutions[0];
    const std::string text = nonogram::FormatNon(puzzle);
    nonogram::ReplaceFileSafely(args[1], [&](nonogram::TextWriter& out) { out.Write(text); });
    return kOk;
}

}  // namespace

JKR_COMMAND(
    "import", "FILE.non OUT.jkr", Import,
    "Turns a puzzle of the plain .non format into a puzzle file.\n\n"
    "The .non keys read are title, by, copyright, license, width, height, rows, columns and\n"
    "goal. Refuses puzzles the Board cannot hold: over 50 columns or 49 rows, over 12\n"
    "numbers in a line, a number over 50.");
JKR_COMMAND("export", "FILE OUT.non", Export,
            "Writes the clues of a puzzle in the plain .non format.\n\n"
            "Of a saved game, its puzzle's clues. The solution is written as the goal when the\n"
            "solver finds exactly one within 10 seconds.");

}  // namespace jkr
