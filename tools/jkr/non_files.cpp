// jkr import FILE OUT.jkr: turns a puzzle of the plain .non format or of the XML format into the
// game's scrambled puzzle file; a puzzle the Board cannot hold is refused.
// jkr export FILE OUT: writes the clues of a puzzle (or of a saved game's puzzle) as .non, or as
// XML for an OUT ending in ".xml", with the solution as its goal when the solver finds exactly
// one.
#include "model/safe_replacement.h"
#include "rules/board_clues.h"
#include "rules/non_format.h"
#include "rules/puzzle_xml.h"
#include "tools/jkr/game_file.h"
#include "tools/jkr/puzzle_files.h"

namespace jkr {
namespace {

int Import(const Args& args) {
    if (IsGameFile(KindOfPuzzleFile(args[0])))
        throw nonogram::NonFormatError(
            "import reads a puzzle of the .non or the XML format, and this is neither");
    const nonogram::NonPuzzle puzzle = ReadPuzzleFile(args[0]);
    nonogram::CheckFitsBoard(puzzle.Clues);
    nonogram::WritePuzzleFile(puzzle.Clues, args[1]);
    return kOk;
}

int Export(const Args& args) {
    nonogram::NonPuzzle puzzle = ReadPuzzleFile(args[0]);
    nonogram::SolveOptions options;
    options.TimeLimitSeconds = 10.0;
    const nonogram::SolveResult result = nonogram::Solve(puzzle.Clues, options);
    puzzle.Goal.reset();
    if (result.Solutions.size() == 1 && result.Verdict != nonogram::Verdict::TimedOut)
        puzzle.Goal = result.Solutions[0];
    const std::string text =
        args[1].ends_with(".xml") ? nonogram::FormatPuzzleXml(puzzle) : nonogram::FormatNon(puzzle);
    nonogram::ReplaceFileSafely(args[1], [&](nonogram::TextWriter& out) { out.Write(text); });
    return kOk;
}

}  // namespace

JKR_COMMAND(
    "import", "FILE OUT.jkr", Import,
    "Turns a puzzle of the plain .non format or of the XML format into a puzzle file.\n\n"
    "The .non keys read are title, by, copyright, license, width, height, rows, columns and\n"
    "goal; of the XML format (<puzzleset> of one <puzzle type=\"grid\">) the clues of columns\n"
    "and rows, black and white only: a colour puzzle is refused. A name ending in .non or\n"
    ".xml tells the format, else the content does. Refuses puzzles the Board cannot hold:\n"
    "over 50 columns or 49 rows, over 12 numbers in a line, a number over 50.");
JKR_COMMAND("export", "FILE OUT", Export,
            "Writes the clues of a puzzle in the plain .non format, or in the XML format when\n"
            "OUT ends in .xml.\n\n"
            "The solution is written as the goal when the solver finds exactly one within 10\n"
            "seconds. The title, author and copyright of a .non or XML puzzle are "
            "kept.\n\n" JKR_PUZZLE_FILE_HELP);

}  // namespace jkr
