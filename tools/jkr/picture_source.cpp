/*
 * Turns the text of a picture into a checked grid, and the grid into puzzle text or a file name.
 * ParsePicture does all the checking of shape and size and throws PictureError at the first fault;
 * PuzzleText and MapsName take its result as it is and check no limits again. The clues are not
 * kept in the Picture: they are computed once for checking and again for each text.
 */
#include "tools/jkr/picture_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/board.h"
#include "rules/board_clues.h"

namespace jkr {
namespace {

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// The grid of equally long picture lines, row by row.
nonogram::Grid GridOfLines(const std::vector<std::vector<bool>>& lines) {
    // Needs at least one line and equal lengths, which ParsePicture has made sure of.
    nonogram::Grid grid(static_cast<int>(lines[0].size()), static_cast<int>(lines.size()));
    for (int r = 0; r < grid.Height; ++r) {
        for (int c = 0; c < grid.Width; ++c)
            grid.At(c, r) = lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                                ? nonogram::LineCell::Filled
                                : nonogram::LineCell::Empty;
    }
    return grid;
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// The size limits alone do not bound the runs: a row of 25 cells filled at every second one,
// starting with the first, has 13. The message counts columns and rows from 1.
void CheckRunCounts(const std::vector<nonogram::LineClue>& clues, const char* kind) {
    for (std::size_t i = 0; i < clues.size(); ++i) {
        if (clues[i].size() > nonogram::kCluePositions)
            throw PictureError(std::string(kind) + " " + std::to_string(i + 1) + " has " +
                               std::to_string(clues[i].size()) + " runs, at most " +
                               std::to_string(nonogram::kCluePositions) + " fit");
    }
}

}  // namespace

Picture ParsePicture(std::string_view text) {
    std::vector<std::vector<bool>> lines;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the same text would be read forever.
        // A final LF leaves nothing behind it, so it adds no empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<bool> cells;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c != '#' && c != '.')
                throw PictureError(Where(lineNumber) + "column " + std::to_string(i + 1) +
                                   ": only '#' and '.' may stand in a picture");
            cells.push_back(c == '#');
        }
        // Blank lines are refused everywhere, also at the end of the text.
        if (cells.empty()) throw PictureError(Where(lineNumber) + "empty line");
        if (!lines.empty() && cells.size() != lines[0].size())
            throw PictureError(Where(lineNumber) + std::to_string(cells.size()) +
                               " cells, the first line has " + std::to_string(lines[0].size()));
        lines.push_back(std::move(cells));
    }
    if (lines.empty()) throw PictureError("empty picture");
    const Picture picture{GridOfLines(lines)};
    // The size is checked before the clues are computed, so an oversized picture is reported by
    // its columns or rows and not by its runs.
    if (picture.Width() > nonogram::kMaxColumns)
        throw PictureError(std::to_string(picture.Width()) + " columns, at most " +
                           std::to_string(nonogram::kMaxColumns) + " fit");
    if (picture.Height() > nonogram::kMaxRows)
        throw PictureError(std::to_string(picture.Height()) + " rows, at most " +
                           std::to_string(nonogram::kMaxRows) + " fit");
    const nonogram::Clues clues = nonogram::CluesOfGrid(picture.Grid);
    CheckRunCounts(clues.Columns, "column");
    CheckRunCounts(clues.Rows, "row");
    return picture;
}

std::string PuzzleText(const Picture& picture) {
    std::string text;
    for (const std::string& line : nonogram::PuzzleLines(nonogram::CluesOfGrid(picture.Grid)))
        AppendLine(text, line);
    return text;
}

// A 10 x 5 picture from "012-cat.txt" becomes "012 (10 X 5).jkr". Only the last part of the path
// counts, so digits in folder names do no harm.
std::string MapsName(std::string_view sourceFileName, const Picture& picture) {
    const std::string base = std::filesystem::path(sourceFileName).filename().string();
    std::size_t digits = 0;
    while (digits < base.size() && std::isdigit(static_cast<unsigned char>(base[digits]))) ++digits;
    // At most 9 digits keep the number within an int for stoi. The length is tested before
    // base[digits] is read.
    if (digits == 0 || digits > 9 || digits >= base.size() || base[digits] != '-')
        throw PictureError(base +
                           ": the name must start with the puzzle number and '-' (NNN-slug.txt)");
    const int number = std::stoi(base.substr(0, digits));
    const std::string size =
        "(" + std::to_string(picture.Width()) + " X " + std::to_string(picture.Height()) + ")";
    if (number == 1) return size + " - 1.jkr";
    // Going through the number drops the source's own zeros: "0007" becomes "7" and then "007".
    std::string padded = std::to_string(number);
    // The sizes are unsigned, so 3 - 4 would wrap to a huge count; a number of four or more digits
    // gets no zeros.
    padded.insert(0, padded.size() < 3 ? 3 - padded.size() : 0, '0');
    return padded + " " + size + ".jkr";
}

}  // namespace jkr
