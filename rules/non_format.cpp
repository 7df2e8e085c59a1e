/*
 * Reads and writes puzzles as .non text and checks them against size limits. ParseNon splits the
 * text into lines, dispatches on the key of each and lets "rows" and "columns" consume the clue
 * lines that follow them; FormatNon writes the same layout back. Width and height have to come
 * before the clue blocks they measure, while the goal may stand anywhere because it is decoded
 * last. Bad input ends in a NonFormatError, and the board limits are a separate check that
 * ParseNon does not make.
 */
#include "rules/non_format.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "model/board.h"

namespace nonogram {
namespace {

// ParseNon skips this mark by its length of three bytes.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Text of nothing but blanks gives an empty string; without that case the positions below would be
// npos.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "key rest": the key and the rest with surrounding blanks and one pair of quotes removed.
std::pair<std::string, std::string> SplitKey(const std::string& line) {
    const auto blank = line.find_first_of(" \t");
    if (blank == std::string::npos) return {line, ""};
    std::string value = Trim(line.substr(blank));
    // The size test keeps a lone quote from counting as both ends of a pair. Quotes further inside
    // stay part of the value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return {line.substr(0, blank), value};
}

// The whole trimmed text has to be one non-negative int: "12x", "-3", "+3", an empty text and a
// number too large for int are all refused.
int ParseNumber(const std::string& text, const std::string& what) {
    const std::string trimmed = Trim(text);
    int value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() ||
        value < 0) {
        throw NonFormatError(what + ": '" + text + "' is not a number");
    }
    return value;
}

// Zeros are dropped, so "0" and a blank line both mean a line without runs. An empty part between
// commas, as in "3,,2", is refused by ParseNumber.
LineClue ParseClueLine(const std::string& line, const std::string& what) {
    LineClue runs;
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) return runs;
    std::stringstream parts(trimmed);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const int run = ParseNumber(part, what);
        if (run > 0) runs.push_back(run);
    }
    return runs;
}

// Blank lines are kept, since within a clue block a blank line is the clue of a line without runs.
// The '\r' of a CRLF line end is removed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Grid ParseGoal(const std::string& value, int width, int height) {
    // With the size checked first, each character maps straight to the cell of the same index, row
    // by row.
    if (value.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw NonFormatError("goal: expected " + std::to_string(width * height) + " cells, found " +
                             std::to_string(value.size()));
    }
    Grid goal(width, height);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '0' && value[i] != '1') throw NonFormatError("goal: cells must be 0 or 1");
        // A 0 becomes Empty rather than Unknown, so the goal is a complete grid.
        goal.Cells[i] = value[i] == '1' ? LineCell::Filled : LineCell::Empty;
    }
    return goal;
}

std::string ClueLineText(const LineClue& runs) {
    // ParseClueLine drops this zero again, so an empty clue survives writing and reading.
    if (runs.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i) text += (i ? "," : "") + std::to_string(runs[i]);
    return text;
}

// An empty value writes no line at all. Quotes within the value are not escaped; SplitKey strips
// just the outer pair.
void AppendQuoted(std::string& out, const char* key, const std::string& value) {
    if (!value.empty()) out += std::string(key) + " \"" + value + "\"\n";
}

}  // namespace

NonPuzzle ParseNon(const std::string& text) {
    NonPuzzle puzzle;
    // A byte order mark of UTF-8 before the first key is no part of it.
    const std::vector<std::string> lines =
        Lines(text.starts_with(kUtf8Mark) ? text.substr(3) : text);
    std::string goal;
    bool haveRows = false;
    bool haveColumns = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blank lines give an empty key and match no branch, so they are skipped like unknown
        // keys.
        const auto [key, value] = SplitKey(Trim(lines[i]));
        if (key == "title")
            puzzle.Title = value;
        else if (key == "by")
            puzzle.By = value;
        else if (key == "copyright")
            puzzle.Copyright = value;
        else if (key == "license")
            puzzle.License = value;
        else if (key == "goal")
            goal = value;
        else if (key == "width") {
            puzzle.Clues.Width = ParseNumber(value, "width");
            // Checked at once, before the number decides how many clue lines are read; the 0
            // stands for the side not being checked.
            CheckPuzzleSize(puzzle.Clues.Width, 0);
        } else if (key == "height") {
            puzzle.Clues.Height = ParseNumber(value, "height");
            CheckPuzzleSize(0, puzzle.Clues.Height);
        } else if (key == "rows" || key == "columns") {
            const bool rows = key == "rows";
            const int count = rows ? puzzle.Clues.Height : puzzle.Clues.Width;
            if (count < 1)
                throw NonFormatError(std::string(rows ? "height" : "width") + " must come before " +
                                     key);
            // The block needs lines i + 1 to i + count: with i = 4 and count = 3 the last index is
            // 7, so at least 8 lines must exist.
            if (i + static_cast<std::size_t>(count) >= lines.size())
                throw NonFormatError(key + ": too few lines");
            auto& target = rows ? puzzle.Clues.Rows : puzzle.Clues.Columns;
            // A repeated block replaces the earlier one instead of adding to it.
            target.clear();
            // Advancing i here moves the outer loop past the clue lines, so they are not taken for
            // keys.
            for (int k = 0; k < count; ++k) target.push_back(ParseClueLine(lines[++i], key));
            (rows ? haveRows : haveColumns) = true;
        }
    }
    if (!haveRows || !haveColumns) throw NonFormatError("the file needs both rows and columns");
    // A second "width" or "height" after the blocks would leave clue lists of the old size, so the
    // sizes are compared once more.
    if (puzzle.Clues.Rows.size() != static_cast<std::size_t>(puzzle.Clues.Height) ||
        puzzle.Clues.Columns.size() != static_cast<std::size_t>(puzzle.Clues.Width)) {
        throw NonFormatError("width and height must not change after the rows and columns");
    }
    // Decoded here because both dimensions are final only now.
    if (!goal.empty()) puzzle.Goal = ParseGoal(goal, puzzle.Clues.Width, puzzle.Clues.Height);
    return puzzle;
}

std::string FormatNon(const NonPuzzle& puzzle) {
    std::string out;
    AppendQuoted(out, "title", puzzle.Title);
    AppendQuoted(out, "by", puzzle.By);
    AppendQuoted(out, "copyright", puzzle.Copyright);
    if (!puzzle.License.empty()) out += "license " + puzzle.License + "\n";
    // The dimensions go before the clue blocks, as ParseNon requires.
    out += "width " + std::to_string(puzzle.Clues.Width) + "\n";
    out += "height " + std::to_string(puzzle.Clues.Height) + "\n\nrows\n";
    for (const LineClue& row : puzzle.Clues.Rows) out += ClueLineText(row) + "\n";
    out += "\ncolumns\n";
    for (const LineClue& column : puzzle.Clues.Columns) out += ClueLineText(column) + "\n";
    if (puzzle.Goal) {
        out += "\ngoal \"";
        // Cells that are not filled, unknown ones included, are written as 0.
        for (auto cell : puzzle.Goal->Cells) out += cell == LineCell::Filled ? '1' : '0';
        out += "\"\n";
    }
    return out;
}

// Just the upper limit is tested: 200 passes and 201 is refused, while 0 passes.
void CheckPuzzleSize(int width, int height) {
    const auto check = [](int value, const char* what, const char* lines) {
        if (value > kMaxPuzzleSide)
            throw NonFormatError(std::string(what) + " " + std::to_string(value) +
                                 " is more than " + std::to_string(kMaxPuzzleSide) + " " + lines);
    };
    check(width, "width", "columns");
    check(height, "height", "rows");
}

// Reports the first obstacle found, in the order width, height, rows, columns. The limits in the
// messages are fixed text, so a change to the constants has to be repeated there.
std::string WhyNotOnBoard(const Clues& clues) {
    if (clues.Width > kMaxColumns)
        return "width " + std::to_string(clues.Width) + " is more than the game's 50 columns";
    if (clues.Height > kMaxRows)
        return "height " + std::to_string(clues.Height) + " is more than the game's 49 rows";
    const auto check = [](const std::vector<LineClue>& lines, const char* kind) -> std::string {
        for (std::size_t p = 0; p < lines.size(); ++p) {
            const std::string name = std::string(kind) + " " + std::to_string(p + 1);
            if (lines[p].size() > static_cast<std::size_t>(kCluePositions))
                return name + " has " + std::to_string(lines[p].size()) +
                       " numbers, more than the game's 12";
            for (int run : lines[p]) {
                // Rows and columns share this limit on a single number, although a column has
                // fewer cells.
                if (run > kMaxColumns)
                    return name + " has the number " + std::to_string(run) + ", more than 50";
            }
        }
        return "";
    };
    if (std::string why = check(clues.Rows, "row"); !why.empty()) return why;
    return check(clues.Columns, "column");
}

void CheckFitsBoard(const Clues& clues) {
    if (std::string why = WhyNotOnBoard(clues); !why.empty()) throw NonFormatError(why);
}

}  // namespace nonogram
