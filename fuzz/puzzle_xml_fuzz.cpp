// The XML puzzle reader on arbitrary texts: it reads a puzzle or throws NonFormatError, never
// anything else; what it reads keeps the reader's promises and comes back the same through the
// writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "rules/puzzle_xml.h"

namespace {

using nonogram::fuzz::Check;

// Columns pass Width as count and Height as length, rows the reverse: a puzzle 5 wide and 10 high
// needs 5 column lines with runs of 1 to 10. A run of 0 fails, so a line without runs must come as
// an empty list, not as a 0.
void CheckLines(const std::vector<nonogram::LineClue>& lines, int count, int length) {
    Check(lines.size() == static_cast<std::size_t>(count), "a line count differs from the size");
    for (const nonogram::LineClue& line : lines)
        for (int run : line) Check(run >= 1 && run <= length, "a run does not fit its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nonogram::NonPuzzle puzzle;
    try {
        puzzle = nonogram::ParsePuzzleXml(text);
    } catch (const nonogram::NonFormatError&) {
        // A refused text is a valid outcome and ends the run here; an exception of another type is
        // not caught, so libFuzzer reports it as a crash.
        return 0;
    }
    const nonogram::Clues& clues = puzzle.Clues;
    Check(clues.Width >= 1 && clues.Width <= nonogram::kMaxPuzzleSide, "width out of range");
    Check(clues.Height >= 1 && clues.Height <= nonogram::kMaxPuzzleSide, "height out of range");
    CheckLines(clues.Columns, clues.Width, clues.Height);
    CheckLines(clues.Rows, clues.Height, clues.Width);
    if (puzzle.Goal) {
        Check(puzzle.Goal->Width == clues.Width && puzzle.Goal->Height == clues.Height,
              "the goal's size differs from the clues'");
        for (std::uint8_t cell : puzzle.Goal->Cells)
            Check(cell == nonogram::LineCell::Filled || cell == nonogram::LineCell::Empty,
                  "a goal cell is neither filled nor empty");
    }

    nonogram::NonPuzzle back;
    // The text now comes from the writer, so the same exception that was acceptable above counts
    // as a failure.
    try {
        back = nonogram::ParsePuzzleXml(nonogram::FormatPuzzleXml(puzzle));
    } catch (const nonogram::NonFormatError& error) {
        nonogram::fuzz::Fail(std::string("the written puzzle does not read back: ") + error.what());
    }
    Check(back.Clues.Width == clues.Width && back.Clues.Height == clues.Height,
          "the size changed on the way back");
    Check(back.Clues.Columns == clues.Columns && back.Clues.Rows == clues.Rows,
          "the clues changed on the way back");
    // Presence is compared as well as cells: a puzzle read without a goal must come back without
    // one.
    Check(back.Goal == puzzle.Goal, "the goal changed on the way back");
    Check(back.Title == puzzle.Title && back.By == puzzle.By && back.Copyright == puzzle.Copyright,
          "the attribution changed on the way back");
    return 0;
}
