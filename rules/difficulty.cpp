#include "rules/difficulty.h"

#include <algorithm>
#include <span>
#include <vector>

#include "model/board.h"

namespace nonogram {
namespace {

constexpr int kButtonStrip = 190;  // the buttons and the miniature at the screen's right edge

// The smallest screen on which the two easier grades must fit, and the largest area they cover.
constexpr int kSmallScreenWidth = 1366;
constexpr int kSmallScreenHeight = 768;
constexpr int kEasyCells = 15 * 15;
constexpr int kEasyRounds = 8;
constexpr int kMediumCells = 30 * 30;
constexpr int kMediumRounds = 15;
constexpr int kHardProbedCells = 30 * 30;

std::size_t Depth(const std::vector<LineClue>& lines) {
    std::size_t depth = 1;
    for (const LineClue& line : lines) depth = std::max(depth, line.size());
    return depth;
}

// Line logic over a grid of solver cells, line by line until nothing changes.
class LinePropagator {
  public:
    explicit LinePropagator(const Clues& clues)
        : clues_(clues), buffer_(static_cast<std::size_t>(std::max(clues.width, clues.height))) {}

    // Sweeps until a fixpoint; false on a contradiction. With rounds, counts the sweeps that
    // changed a cell. Lines not marked dirty are skipped.
    bool Run(std::vector<std::uint8_t>& cells, std::vector<char>& dirtyRows,
             std::vector<char>& dirtyColumns, int* rounds = nullptr) {
        for (;;) {
            bool changed = false;
            for (int r = 0; r < clues_.height; ++r) {
                if (!dirtyRows[static_cast<std::size_t>(r)]) continue;
                dirtyRows[static_cast<std::size_t>(r)] = 0;
                if (!SolveLine(cells, r, true, dirtyColumns, changed)) return false;
            }
            for (int c = 0; c < clues_.width; ++c) {
                if (!dirtyColumns[static_cast<std::size_t>(c)]) continue;
                dirtyColumns[static_cast<std::size_t>(c)] = 0;
                if (!SolveLine(cells, c, false, dirtyRows, changed)) return false;
            }
            if (!changed) return true;
            if (rounds) ++*rounds;
        }
    }

  private:
    bool SolveLine(std::vector<std::uint8_t>& cells, int index, bool row,
                   std::vector<char>& crossing, bool& changed) {
        const int length = row ? clues_.width : clues_.height;
        const LineClue& runs = row ? clues_.rows[static_cast<std::size_t>(index)]
                                   : clues_.columns[static_cast<std::size_t>(index)];
        auto at = [&](int i) -> std::uint8_t& {
            return row ? cells[static_cast<std::size_t>(index * clues_.width + i)]
                       : cells[static_cast<std::size_t>(i * clues_.width + index)];
        };
        for (int i = 0; i < length; ++i) buffer_[static_cast<std::size_t>(i)] = at(i);
        const std::span<std::uint8_t> line(buffer_.data(), static_cast<std::size_t>(length));
        if (!solver_.Solve(runs, line)) return false;
        for (int i = 0; i < length; ++i) {
            if (at(i) == line[static_cast<std::size_t>(i)]) continue;
            at(i) = line[static_cast<std::size_t>(i)];
            crossing[static_cast<std::size_t>(i)] = 1;
            changed = true;
        }
        return true;
    }

    const Clues& clues_;
    LineSolver solver_;
    std::vector<std::uint8_t> buffer_;
};

bool Complete(const std::vector<std::uint8_t>& cells) {
    return std::find(cells.begin(), cells.end(), lcUnknown) == cells.end();
}

TGrade GradeOf(const Clues& clues, const Difficulty& d) {
    const int cells = clues.width * clues.height;
    const bool fitsSmall = FitsScreen(clues, kSmallScreenWidth, kSmallScreenHeight);
    if (!d.probeSolved) return TGrade::grVeryHard;
    if (!d.lineSolved) return cells > kHardProbedCells ? TGrade::grVeryHard : TGrade::grHard;
    if (!fitsSmall) return TGrade::grHard;
    if (cells <= kEasyCells && d.lineRounds <= kEasyRounds) return TGrade::grEasy;
    if (cells <= kMediumCells && d.lineRounds <= kMediumRounds) return TGrade::grMedium;
    return TGrade::grHard;
}

}  // namespace

const char* GradeWord(TGrade grade) {
    switch (grade) {
        case TGrade::grEasy:
            return "лёгкий";
        case TGrade::grMedium:
            return "средний";
        case TGrade::grHard:
            return "трудный";
        case TGrade::grVeryHard:
            break;
    }
    return "очень трудный";
}

int BoardWidth(const Clues& clues) {
    return ClueFrameExtent(static_cast<int>(Depth(clues.rows)), clues.width);
}

int BoardHeight(const Clues& clues) {
    return ClueFrameExtent(static_cast<int>(Depth(clues.columns)), clues.height);
}

bool FitsScreen(const Clues& clues, int screenWidth, int screenHeight) {
    return BoardWidth(clues) <= screenWidth - kButtonStrip && BoardHeight(clues) <= screenHeight;
}

Difficulty RateDifficulty(const Clues& clues) {
    Difficulty d;
    d.boardWidth = BoardWidth(clues);
    d.boardHeight = BoardHeight(clues);
    const std::size_t size = static_cast<std::size_t>(clues.width * clues.height);
    std::vector<std::uint8_t> cells(size, lcUnknown);
    std::vector<char> allRows(static_cast<std::size_t>(clues.height), 1);
    std::vector<char> allColumns(static_cast<std::size_t>(clues.width), 1);
    LinePropagator lines(clues);
    std::vector<char> rows = allRows, columns = allColumns;
    if (!lines.Run(cells, rows, columns, &d.lineRounds)) return d;
    d.lineSolved = Complete(cells);
    if (d.lineSolved) {
        d.probeSolved = true;
        d.grade = GradeOf(clues, d);
        return d;
    }

    // Probing: assume a value in an open cell and follow the lines; a contradiction fixes the
    // other value. Rounds go over every open cell until a round fixes nothing.
    std::vector<std::uint8_t> trial;
    bool progress = true;
    while (progress && !Complete(cells)) {
        progress = false;
        ++d.probeRounds;
        for (std::size_t i = 0; i < size; ++i) {
            if (cells[i] != lcUnknown) continue;
            for (const std::uint8_t guess : {lcFilled, lcEmpty}) {
                trial = cells;
                trial[i] = guess;
                std::vector<char> r(static_cast<std::size_t>(clues.height), 0);
                std::vector<char> c(static_cast<std::size_t>(clues.width), 0);
                r[i / static_cast<std::size_t>(clues.width)] = 1;
                c[i % static_cast<std::size_t>(clues.width)] = 1;
                if (lines.Run(trial, r, c)) continue;
                ++d.contradictions;
                progress = true;
                cells[i] = guess == lcFilled ? lcEmpty : lcFilled;
                std::vector<char> r2(static_cast<std::size_t>(clues.height), 0);
                std::vector<char> c2(static_cast<std::size_t>(clues.width), 0);
                r2[i / static_cast<std::size_t>(clues.width)] = 1;
                c2[i % static_cast<std::size_t>(clues.width)] = 1;
                if (!lines.Run(cells, r2, c2)) return d;
                break;
            }
        }
    }
    d.probeSolved = Complete(cells);
    d.grade = GradeOf(clues, d);
    return d;
}

}  // namespace nonogram
