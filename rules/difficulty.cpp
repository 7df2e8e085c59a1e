#include "rules/difficulty.h"

#include <algorithm>
#include <cstdint>

#include "model/board.h"
#include "model/screen_layout.h"
#include "rules/probing.h"
#include "rules/propagation.h"

namespace nonogram {
namespace {

// The largest easy puzzle and the most rounds of line logic it may take.
constexpr int kEasyCells = 15 * 15;
constexpr int kEasyRounds = 8;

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
    if (!d.ProbeSolved) return Grade::VeryHard;
    if (d.LineSolved)
        return clues.Width * clues.Height <= kEasyCells && d.LineRounds <= kEasyRounds
                   ? Grade::Easy
                   : Grade::Medium;
    if (d.Foothold < kMinFoothold || d.Contradictions > kDeepContradictions) return Grade::VeryHard;
    return Grade::Hard;
}

int KnownCells(const Grid& grid) {
    return static_cast<int>(
        std::count_if(grid.Cells.begin(), grid.Cells.end(),
                      [](std::uint8_t cell) { return cell != LineCell::Unknown; }));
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

Effort EffortOf(const Clues& clues, const Difficulty& difficulty) {
    return {.NeedsSearch = !difficulty.ProbeSolved,
            .Contradictions = difficulty.Contradictions,
            .Probes = difficulty.Probes,
            .LineRounds = difficulty.LineRounds,
            .Cells = clues.Width * clues.Height};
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
    d.LineCells = KnownCells(work.Grid);
    d.Foothold = static_cast<double>(d.LineCells) / static_cast<double>(work.Grid.Cells.size());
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
    d.Probes = prober.Trials();
    if (!consistentProbes) return d;
    d.ProbeSolved = work.Grid.Complete();
    d.Grade = GradeOf(clues, d);
    return d;
}

}  // namespace nonogram
