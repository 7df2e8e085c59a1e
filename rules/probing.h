// Probing: each unknown cell is assumed filled and then empty, and line logic followed from it.
// A value that meets a contradiction fixes the cell to the other one. Rounds go over every
// unknown cell, in reading order, until a round fixes nothing or the grid is complete.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/propagation.h"

namespace nonogram {

// What probing keeps of a cell whose two values both survive line logic.
enum class ProbeKeep {
    Nothing,    // only contradictions fix cells, as a player probes by hand
    Agreement,  // also every cell that the two trials set alike, as the solver probes
};

// The one who probes hears of its progress and may cut it short. The defaults listen to nothing
// and let probing run to its end.
class ProbeWatch {
  public:
    virtual ~ProbeWatch() = default;
    // Checked before each cell: true ends probing at once, the grid as it then is.
    virtual bool Stopped() const { return false; }
    // Asked before the two trials of a cell, with the trials made so far: true ends probing at
    // once (the time is up).
    virtual bool TimeUp(long long trials) {
        (void)trials;
        return false;
    }
    // A trial completed the grid: it shows a solution.
    virtual void Completed(const Grid& solution) { (void)solution; }
    // Both values of `cell` survived; their trials set this many cells each, the cell itself
    // included.
    virtual void Taught(int cell, long long filledTaught, long long emptyTaught) {
        (void)cell;
        (void)filledTaught;
        (void)emptyTaught;
    }
};

class Prober {
  public:
    Prober() = default;
    explicit Prober(int cells) { Reset(cells); }
    // Starts over for a grid of `cells` cells, as the constructor does, keeping the buffers.
    void Reset(int cells);

    // Probes `work`, a fixpoint of the line logic `lines` with an empty trail, to the fixpoint of
    // probing or until `watch` stops it. False when some cell has no value that survives: the
    // clues have no solution, and the grid is left half way.
    bool Run(Propagation& lines, Work& work, ProbeKeep keep, ProbeWatch& watch);

    int Rounds() const { return rounds_; }  // rounds begun over the open cells
    // The cells a value of which met a contradiction (one whose both values do ends probing).
    int Contradictions() const { return contradictions_; }
    long long Trials() const { return trials_; }  // the trials made, two per cell tried

  private:
    std::vector<std::pair<int, std::uint8_t>> fillTrial_;  // the cells the filled trial set
    std::vector<int> emptyTrial_;                          // the cells the empty trial set
    std::vector<std::uint8_t> emptyTrialValue_;            // per cell: what the empty trial set
    int rounds_ = 0;
    int contradictions_ = 0;
    long long trials_ = 0;
};

}  // namespace nonogram
