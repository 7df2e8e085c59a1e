/*
 * Tries both values of each unknown cell and keeps what must hold either way. Each trial assigns a
 * value through the Propagation, whose trail lists the cells that followed; the trial is then
 * undone or, if the other value failed, kept. The grid, the trail and the count of unknown cells
 * have to stay in step, because a trial that sets as many cells as were unknown is taken for a
 * solution.
 */
#include "rules/probing.h"

#include <algorithm>

namespace nonogram {

// Run relies on emptyTrialValue_ being all Unknown between cells and resets just the entries it
// wrote.
void Prober::Reset(int cells) {
    emptyTrialValue_.assign(static_cast<std::size_t>(cells), LineCell::Unknown);
    fillTrial_.clear();
    emptyTrial_.clear();
    rounds_ = 0;
    contradictions_ = 0;
    trials_ = 0;
}

bool Prober::Run(Propagation& lines, Work& work, ProbeKeep keep, ProbeWatch& watch) {
    Grid& grid = work.Grid;
    const int cells = grid.Width * grid.Height;
    const std::vector<int>& trail = lines.Trail();
    long long unknown = std::count(grid.Cells.begin(), grid.Cells.end(), LineCell::Unknown);
    auto trial = [&](int index, std::uint8_t value) {
        // With the trail emptied first, its size and the undoing concern this trial alone.
        lines.ClearTrail();
        return lines.Assign(work, index, value);
    };
    bool changed = true;
    while (changed && unknown > 0 && !watch.Stopped()) {
        changed = false;
        ++rounds_;
        for (int index = 0; index < cells && !watch.Stopped(); ++index) {
            if (grid.Cells[static_cast<std::size_t>(index)] != LineCell::Unknown) continue;
            if (watch.TimeUp(trials_)) return true;
            trials_ += 2;

            const bool fillWorks = trial(index, LineCell::Filled);
            const long long fillTaught = static_cast<long long>(trail.size());
            if (fillWorks && fillTaught == unknown) watch.Completed(grid);
            // Copied before Undo, which takes the values out of the grid.
            fillTrial_.clear();
            for (int cell : trail)
                fillTrial_.emplace_back(cell, grid.Cells[static_cast<std::size_t>(cell)]);
            lines.Undo(work);

            // Tried second, so that its result can simply stay in the grid when filling has
            // failed.
            const bool emptyWorks = trial(index, LineCell::Empty);
            const long long emptyTaught = static_cast<long long>(trail.size());
            if (emptyWorks && emptyTaught == unknown) watch.Completed(grid);
            if (!fillWorks || !emptyWorks) ++contradictions_;
            if (!fillWorks && !emptyWorks) return false;
            if (!fillWorks) {  // keep the empty trial
                unknown -= emptyTaught;
                // Forgetting the trail makes the cells permanent: a later Undo no longer reaches
                // them.
                lines.ClearTrail();
                changed = true;
                continue;
            }
            emptyTrial_.assign(trail.begin(), trail.end());
            for (int cell : trail)
                emptyTrialValue_[static_cast<std::size_t>(cell)] =
                    grid.Cells[static_cast<std::size_t>(cell)];
            lines.Undo(work);
            if (!emptyWorks) {  // take the filled trial back
                for (int cell : emptyTrial_)
                    emptyTrialValue_[static_cast<std::size_t>(cell)] = LineCell::Unknown;
                // Set neither queues lines nor writes the trail; none is needed, as the filled
                // trial had already run to its fixpoint.
                for (const auto& [cell, value] : fillTrial_) lines.Set(work, cell, value);
                unknown -= fillTaught;
                changed = true;
                continue;
            }
            // Both values are possible: whatever both trials agree on holds either way.
            if (keep == ProbeKeep::Agreement) {
                for (const auto& [cell, value] : fillTrial_) {
                    // The probed cell itself differs between the trials, and cells the empty trial
                    // left alone read Unknown, so neither matches.
                    if (emptyTrialValue_[static_cast<std::size_t>(cell)] == value)
                        lines.Learn(work, cell, value);
                }
            }
            for (int cell : emptyTrial_)
                emptyTrialValue_[static_cast<std::size_t>(cell)] = LineCell::Unknown;
            if (!trail.empty()) {
                changed = true;
                if (!lines.Propagate(work)) return false;
                // The trail holds the agreed cells and all that followed from them.
                unknown -= static_cast<long long>(trail.size());
                lines.ClearTrail();
            }
            watch.Taught(index, fillTaught, emptyTaught);
        }
    }
    return true;
}

}  // namespace nonogram
