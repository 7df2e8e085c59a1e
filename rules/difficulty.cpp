#include "rules/difficulty.h"

#include <algorithm>
#include <span>
#include <vector>

#include "model/board.h"
#include "model/screen_layout.h"

namespace nonogram {
namespace {

// The smallest screen on which the two easier grades must fit, and the largest area they cover.
constexpr int kSmallScreenWidth = 1366;
constexpr int kSmallScreenHeight = 768;
constexpr int kEasyCells = 15 * 15;
constexpr int kEasyRounds = 8;
constexpr int kMediumCells = 30 * 30;
constexpr int kMediumRounds = 15;
constexpr int kHardProbedCells = 30 * 30;

// Line logic over a grid of solver cells, line by line until nothing changes.
class LinePropagator {
  public:
    explicit LinePropagator(const Clues& clues)
        : clues_(clues), buffer_(static_cast<std::size_t>(std::max(clues.Width, clues.Height))) {}

    // Sweeps until a fixpoint; false on a contradiction. With rounds, counts the sweeps that
    // changed a cell. Lines not marked dirty are skipped.
    bool Run(std::vector<std::uint8_t>& cells, std::vector<char>& dirtyRows,
             std::vector<char>& dirtyColumns, int* rounds = nullptr) {
        for (;;) {
            bool changed = false;
            for (int r = 0; r < clues_.Height; ++r) {
                if (!dirtyRows[static_cast<std::size_t>(r)]) continue;
                dirtyRows[static_cast<std::size_t>(r)] = 0;
                if (!SolveLine(cells, r, true, dirtyColumns, changed)) return false;
            }
            for (int c = 0; c < clues_.Width; ++c) {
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
        const int length = row ? clues_.Width : clues_.Height;
        const LineClue& runs = row ? clues_.Rows[static_cast<std::size_t>(index)]
                                   : clues_.Columns[static_cast<std::size_t>(index)];
        auto at = [&](int i) -> std::uint8_t& {
            return row ? cells[static_cast<std::size_t>(index * clues_.Width + i)]
                       : cells[static_cast<std::size_t>(i * clues_.Width + index)];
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
    return std::find(cells.begin(), cells.end(), LineCell::Unknown) == cells.end();
}

Grade GradeOf(const Clues& clues, const Difficulty& d) {
    const int cells = clues.Width * clues.Height;
    const bool fitsSmall = FitsScreen(clues, kSmallScreenWidth, kSmallScreenHeight);
    if (!d.ProbeSolved) return Grade::VeryHard;
    if (!d.LineSolved) return cells > kHardProbedCells ? Grade::VeryHard : Grade::Hard;
    if (!fitsSmall) return Grade::Hard;
    if (cells <= kEasyCells && d.LineRounds <= kEasyRounds) return Grade::Easy;
    if (cells <= kMediumCells && d.LineRounds <= kMediumRounds) return Grade::Medium;
    return Grade::Hard;
}

}  // namespace

const char* GradeWord(Grade grade) {
    switch (grade) {
        case Grade::Easy:
            return "лёгкий";
        case Grade::Medium:
            return "средний";
        case Grade::Hard:
            return "трудный";
        case Grade::VeryHard:
            break;
    }
    return "очень трудный";
}

int BoardWidth(const Clues& clues) { return ClueFrameExtent(ClueDepth(clues.Rows), clues.Width); }

int BoardHeight(const Clues& clues) {
    return ClueFrameExtent(ClueDepth(clues.Columns), clues.Height);
}

bool FitsScreen(const Clues& clues, int screenWidth, int screenHeight) {
    return BoardWidth(clues) <= PlayAreaWidth(screenWidth) && BoardHeight(clues) <= screenHeight;
}

Difficulty RateDifficulty(const Clues& clues) {
    Difficulty d;
    d.BoardWidth = BoardWidth(clues);
    d.BoardHeight = BoardHeight(clues);
    const std::size_t size = static_cast<std::size_t>(clues.Width * clues.Height);
    std::vector<std::uint8_t> cells(size, LineCell::Unknown);
    std::vector<char> allRows(static_cast<std::size_t>(clues.Height), 1);
    std::vector<char> allColumns(static_cast<std::size_t>(clues.Width), 1);
    LinePropagator lines(clues);
    std::vector<char> rows = allRows, columns = allColumns;
    if (!lines.Run(cells, rows, columns, &d.LineRounds)) return d;
    d.LineSolved = Complete(cells);
    if (d.LineSolved) {
        d.ProbeSolved = true;
        d.Grade = GradeOf(clues, d);
        return d;
    }

    // Probing: assume a value in an open cell and follow the lines; a contradiction fixes the
    // other value. Rounds go over every open cell until a round fixes nothing.
    std::vector<std::uint8_t> trial;
    bool progress = true;
    while (progress && !Complete(cells)) {
        progress = false;
        ++d.ProbeRounds;
        for (std::size_t i = 0; i < size; ++i) {
            if (cells[i] != LineCell::Unknown) continue;
            for (const std::uint8_t guess : {LineCell::Filled, LineCell::Empty}) {
                trial = cells;
                trial[i] = guess;
                std::vector<char> r(static_cast<std::size_t>(clues.Height), 0);
                std::vector<char> c(static_cast<std::size_t>(clues.Width), 0);
                r[i / static_cast<std::size_t>(clues.Width)] = 1;
                c[i % static_cast<std::size_t>(clues.Width)] = 1;
                if (lines.Run(trial, r, c)) continue;
                ++d.Contradictions;
                progress = true;
                cells[i] = guess == LineCell::Filled ? LineCell::Empty : LineCell::Filled;
                std::vector<char> r2(static_cast<std::size_t>(clues.Height), 0);
                std::vector<char> c2(static_cast<std::size_t>(clues.Width), 0);
                r2[i / static_cast<std::size_t>(clues.Width)] = 1;
                c2[i % static_cast<std::size_t>(clues.Width)] = 1;
                if (!lines.Run(cells, r2, c2)) return d;
                break;
            }
        }
    }
    d.ProbeSolved = Complete(cells);
    d.Grade = GradeOf(clues, d);
    return d;
}

}  // namespace nonogram
