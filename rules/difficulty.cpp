#include "rules/difficulty.h"

#include <algorithm>
#include <cstdint>

#include "model/board.h"
#include "model/screen_layout.h"
#include "rules/probing.h"
#include "rules/propagation.h"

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

// A player's round of line logic is a sweep over every row and then every column, counted when
// it changes a cell. Propagation works from a queue instead: its first pass goes over every row
// and then every column, and each later pass over the lines across the cells that the pass
// before set, which are only rows or only columns in turn. So the first pass is the first round
// and each later round is a pass over rows with the pass over columns after it; the last pass,
// which changes nothing, is no round, and a pass that meets a contradiction ends the rounds
// before it.
int RoundsOfPasses(int passes, bool consistent, const Grid& grid) {
    if (!consistent) return passes / 2;
    const bool changed = !std::all_of(grid.Cells.begin(), grid.Cells.end(),
                                      [](std::uint8_t cell) { return cell == LineCell::Unknown; });
    return changed ? (passes + 1) / 2 : 0;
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
    Solver solver;
    return RateDifficulty(clues, solver);
}

Difficulty RateDifficulty(const Clues& clues, Solver& solver) {
    Difficulty d;
    d.BoardWidth = BoardWidth(clues);
    d.BoardHeight = BoardHeight(clues);
    const Solver::Parts parts = solver.SetUp(clues);
    Propagation& lines = parts.Lines;
    Work& work = parts.Work;
    int passes = 0;
    const bool consistent = lines.PropagateAll(work, passes);
    d.LineRounds = RoundsOfPasses(passes, consistent, work.Grid);
    if (!consistent) return d;
    d.LineSolved = work.Grid.Complete();
    if (d.LineSolved) {
        d.ProbeSolved = true;
        d.Grade = GradeOf(clues, d);
        return d;
    }

    // Probing as a player does it: only a contradiction fixes a cell.
    Prober& prober = parts.Prober;
    ProbeWatch toTheEnd;
    const bool consistentProbes = prober.Run(lines, work, ProbeKeep::Nothing, toTheEnd);
    d.ProbeRounds = prober.Rounds();
    d.Contradictions = prober.Contradictions();
    if (!consistentProbes) return d;
    d.ProbeSolved = work.Grid.Complete();
    d.Grade = GradeOf(clues, d);
    return d;
}

}  // namespace nonogram
