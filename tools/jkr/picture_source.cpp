#include "tools/jkr/picture_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/board.h"

namespace jkr {
namespace {

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// Runs of filled cells of one line, given from the grid edge outward.
std::vector<int> Runs(const std::vector<bool>& cells) {
    std::vector<int> runs;
    int length = 0;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (*it) {
            ++length;
        } else if (length > 0) {
            runs.push_back(length);
            length = 0;
        }
    }
    if (length > 0) runs.push_back(length);
    if (runs.empty()) runs.push_back(0);
    return runs;
}

std::vector<bool> Column(const Picture& picture, int c) {
    std::vector<bool> cells;
    for (const auto& row : picture.rows) cells.push_back(row[static_cast<std::size_t>(c)]);
    return cells;
}

std::size_t Depth(const std::vector<std::vector<int>>& clues) {
    std::size_t depth = 1;
    for (const auto& line : clues) depth = std::max(depth, line.size());
    return depth;
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

void AppendSection(std::string& text, const std::vector<std::vector<int>>& clues) {
    for (std::size_t i = 0; i < clues.size(); ++i) {
        if (i > 0) AppendLine(text, "h");
        for (int n : clues[i]) AppendLine(text, std::to_string(n));
    }
}

void CheckRunCounts(const std::vector<std::vector<int>>& clues, const char* kind) {
    for (std::size_t i = 0; i < clues.size(); ++i) {
        if (clues[i].size() > nonogram::kCluePositions)
            throw PictureError(std::string(kind) + " " + std::to_string(i + 1) + " has " +
                               std::to_string(clues[i].size()) + " runs, at most " +
                               std::to_string(nonogram::kCluePositions) + " fit");
    }
}

}  // namespace

Picture ParsePicture(std::string_view text) {
    Picture picture;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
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
        if (cells.empty()) throw PictureError(Where(lineNumber) + "empty line");
        if (!picture.rows.empty() && cells.size() != picture.rows[0].size())
            throw PictureError(Where(lineNumber) + std::to_string(cells.size()) + " cells, the first line has " +
                               std::to_string(picture.rows[0].size()));
        picture.rows.push_back(std::move(cells));
    }
    if (picture.rows.empty()) throw PictureError("empty picture");
    if (picture.Width() > nonogram::kMaxColumns)
        throw PictureError(std::to_string(picture.Width()) + " columns, at most " +
                           std::to_string(nonogram::kMaxColumns) + " fit");
    if (picture.Height() > nonogram::kMaxRows)
        throw PictureError(std::to_string(picture.Height()) + " rows, at most " +
                           std::to_string(nonogram::kMaxRows) + " fit");
    CheckRunCounts(ColumnClues(picture), "column");
    CheckRunCounts(RowClues(picture), "row");
    return picture;
}

std::vector<std::vector<int>> ColumnClues(const Picture& picture) {
    std::vector<std::vector<int>> clues;
    for (int c = 0; c < picture.Width(); ++c) clues.push_back(Runs(Column(picture, c)));
    return clues;
}

std::vector<std::vector<int>> RowClues(const Picture& picture) {
    std::vector<std::vector<int>> clues;
    for (const auto& row : picture.rows) clues.push_back(Runs(row));
    return clues;
}

std::string PuzzleText(const Picture& picture) {
    const auto columns = ColumnClues(picture);
    const auto rows = RowClues(picture);
    std::string text;
    AppendLine(text, std::to_string(picture.Width()));
    AppendLine(text, std::to_string(picture.Height()));
    AppendLine(text, std::to_string(Depth(columns)));
    AppendLine(text, std::to_string(Depth(rows)));
    AppendLine(text, "gorizontal");
    AppendSection(text, columns);
    AppendLine(text, "vertical");
    AppendSection(text, rows);
    AppendLine(text, "end");
    return text;
}

std::string MapsName(std::string_view sourceFileName, const Picture& picture) {
    const std::string base = std::filesystem::path(sourceFileName).filename().string();
    std::size_t digits = 0;
    while (digits < base.size() && std::isdigit(static_cast<unsigned char>(base[digits]))) ++digits;
    if (digits == 0 || digits > 9 || digits >= base.size() || base[digits] != '-')
        throw PictureError(base + ": the name must start with the puzzle number and '-' (NNN-slug.txt)");
    const int number = std::stoi(base.substr(0, digits));
    return "(" + std::to_string(picture.Width()) + " X " + std::to_string(picture.Height()) + ") - " +
           std::to_string(number) + ".jkr";
}

}  // namespace jkr
