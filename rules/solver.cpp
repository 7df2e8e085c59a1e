#include "rules/solver.h"

#include <algorithm>
#include <chrono>

#include "rules/activity_heap.h"
#include "rules/clause_store.h"
#include "rules/line_runs.h"
#include "rules/probing.h"
#include "rules/propagation.h"

namespace nonogram {

bool Grid::Complete() const {
    return std::find(Cells.begin(), Cells.end(), LineCell::Unknown) == Cells.end();
}

namespace {

LineClue RunsOf(const Grid& grid, int start, int step, int count) {
    LineClue runs;
    ForEachRun(
        count,
        [&](int i) {
            return grid.Cells[static_cast<std::size_t>(start + i * step)] == LineCell::Filled;
        },
        [&](int, int size) { runs.push_back(size); });
    return runs;
}

using Clock = std::chrono::steady_clock;

std::uint8_t Other(std::uint8_t value) {
    return value == LineCell::Filled ? LineCell::Empty : LineCell::Filled;
}

// The Luby sequence 1 1 2 1 1 2 4 1 1 2 ... (from i = 0): the lengths of the runs between
// restarts, in units of kRestartUnit dead ends.
long long Luby(long long i) {
    long long size = 1;
    int power = 0;
    while (size < i + 1) {
        ++power;
        size = 2 * size + 1;
    }
    while (size - 1 != i) {
        size = (size - 1) / 2;
        --power;
        i %= size;
    }
    return 1LL << power;
}

}  // namespace

// The search for one puzzle: probing at the top, then a search that learns from its dead ends
// and counts solutions up to two.
//
// Probing (rules/probing) tries both values of every unknown cell with line logic and keeps what
// follows either way, in rounds until one teaches nothing.
//
// The search then keeps one grid and takes assignments back along the propagation's trail. Each
// cell set below the top has a decision level and a reason: a decision, a learned clause, or the
// line whose logic set it, which rests on the cells of that line known before it, cut down to
// the near ones and then, latest first, to those it cannot do without. A dead end's reasons are
// traced back to the one cell of the current level through which they all pass, and the clause "not
// all of these cells as they are" is learned, so that no later branch meets the same dead end;
// the search jumps back to the level where that clause sets its first cell. Branches go on the
// cell whose two trials teach most among the most active cells (those most often in recent dead
// ends), first to the value that teaches more (one branch in twenty the other way). After a
// solution the clause "not all of these decisions again" sends the search after a grid that
// differs from it. Restarts after a growing number of dead ends keep the learned clauses, drop
// the less used half when there are many, and now and then draw fresh values to try first. The
// random draws come from a fixed seed: a puzzle always takes the same path.
//
// One engine serves puzzle after puzzle: Start sets it up for the next one, keeping its buffers.
class Solver::Engine : private ProbeWatch {
  public:
    // Sets the engine up for a puzzle: its line logic, its work grid with every cell unknown and
    // a clock that starts now.
    void Start(const Clues& clues, const SolveOptions& options);

    Propagation& Lines() { return propagation_; }
    Work& WorkState() { return work_; }
    Prober& LineProber() { return prober_; }
    // Line logic from every line; counts its rounds in stats.Passes.
    bool PropagateAll(Work& work);
    // Probing to a fixpoint. False on a contradiction.
    bool Probe(Work& work);
    // Searches below the probed `work` until two solutions are known, every solution is, or the
    // time is up.
    void Search(Work& work);

    bool Stopped() const override { return timedOut_ || solutions_.size() >= 2; }
    bool TimedOut() const { return timedOut_; }
    const std::vector<Grid>& Solutions() const { return solutions_; }
    SolveStats& Stats() {
        stats_.LineSolves = propagation_.LineSolves();
        stats_.CachedLineSolves = propagation_.CachedLineSolves();
        return stats_;
    }

  private:
    static constexpr int kTrialCells = 16;          // cells tried both ways before each branch
    static constexpr long long kRestartUnit = 64;   // dead ends
    static constexpr double kActivityDecay = 0.95;  // per dead end
    static constexpr std::size_t kFirstClauseLimit = 2000;
    static constexpr std::uint64_t kFlipPercent = 5;  // branches that try the other value first
    static constexpr long long kRephaseEvery = 16;    // restarts
    static constexpr std::uint64_t kNoiseSeed = 0x9E3779B97F4A7C15ULL;

    static constexpr int kDecision = -1;  // reason_: a decision; >= 0: a clause; <= -2: a line
    static constexpr int kLearned = -2;   // ChooseBranch: a trial met a dead end
    static constexpr int kComplete = -3;  // ChooseBranch: a trial completed the grid

    // A dead end: the line without a placement, or the clause whose literals are all false.
    struct Conflict {
        int Line = -1;
        int Clause = -1;
    };

    void Record(const Grid& solution);
    bool CheckClock();

    // What probing tells the search and asks of it.
    bool TimeUp(long long trials) override {
        return ((stats_.Probes + trials) & 63) == 0 && CheckClock();
    }
    void Completed(const Grid& solution) override { Record(solution); }
    void Taught(int cell, long long filledTaught, long long emptyTaught) override {
        priority_[static_cast<std::size_t>(cell)] =
            static_cast<double>((filledTaught + 1) * (emptyTaught + 1));
    }

    // Stamps the trail's new cells with the level, their position and the line that set them.
    void Stamp();
    // Line logic and the learned clauses to a fixpoint. False on a dead end.
    bool Deduce(Work& work, Conflict& conflict);
    // The literal that a cell's present value falsifies.
    int Opposite(const Work& work, int cell) const {
        return Literal(cell, Other(work.Grid.Cells[static_cast<std::size_t>(cell)]));
    }
    // The cells above level 0 that the reason of `cell` (of the dead end, for cell -1) rests on.
    void Antecedents(const Work& work, int cell, const Conflict& conflict, std::vector<int>& out);
    // The cells of `line` that its deduction of `target` (-1: its dead end) rests on.
    void LineReason(const Work& work, int line, int target, std::vector<int>& out) const;
    // Learns from a dead end into learned_; returns the level to jump back to.
    int Analyze(const Work& work, const Conflict& conflict);
    // Takes back every level above `level`; `keepPhase`: remember the values as the cells' phase.
    void Backjump(Work& work, int level, bool keepPhase = true);
    // Adds a clause whose first literal is now unit, and sets that literal.
    void AddAndAssert(Work& work, std::vector<int> literals, bool learned);
    // Learns from the dead end, jumps back and sets what the new clause says.
    void LearnFrom(Work& work, const Conflict& conflict);
    void DropClauses();
    void Decide(Work& work, int cell, std::uint8_t value);
    // Tries both values of the most active cells; returns the cell to branch on (its first value
    // in branchValue_), kLearned, kComplete (the trial is kept), or -1 when every cell is known.
    int ChooseBranch(Work& work);

    int width_ = 0;
    int height_ = 0;
    int cells_ = 0;
    Propagation propagation_;
    Work work_;
    Prober prober_;
    SolveOptions options_;
    Clock::time_point deadline_;
    std::vector<Grid> solutions_;
    SolveStats stats_;
    bool timedOut_ = false;

    std::vector<double> priority_;  // per cell: how much its two probing trials taught

    // The search.
    int level_ = 0;
    std::vector<std::size_t> levelStart_;  // per level from 1: the trail position of its decision
    std::size_t stamped_ = 0;              // trail cells stamped so far
    std::size_t watched_ = 0;              // trail cells whose clause watches were visited
    std::size_t rootKnown_ = 0;            // cells known before the search
    std::vector<int> cellLevel_;
    std::vector<int> cellPosition_;  // per cell: its trail position
    std::vector<int> reason_;
    std::vector<std::uint8_t> phase_;             // per cell: the value it had last
    std::vector<std::uint8_t> explained_;         // per cell: explanations_ holds its reason
    std::vector<std::vector<int>> explanations_;  // per cell set by a line: the cells it rests on
    ClauseStore clauses_;
    std::vector<int> learned_;
    std::vector<int> antecedents_;
    std::vector<std::uint8_t> seen_;
    ActivityHeap heap_;
    std::vector<double> activity_;  // the heap's first activities
    std::vector<int> candidates_;
    std::uint8_t branchValue_ = LineCell::Filled;
    std::uint64_t noise_ = kNoiseSeed;  // xorshift state, the same at the start of every puzzle
    std::uint64_t Noise() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 7;
        noise_ ^= noise_ << 17;
        return noise_;
    }
};

void Solver::Engine::Start(const Clues& clues, const SolveOptions& options) {
    propagation_.Reset(clues);
    width_ = clues.Width;
    height_ = clues.Height;
    cells_ = clues.Width * clues.Height;
    propagation_.Clear(work_);
    prober_.Reset(cells_);
    options_ = options;
    if (options.TimeLimitSeconds) {
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(*options.TimeLimitSeconds));
    }
    solutions_.clear();
    stats_ = {};
    timedOut_ = false;
    priority_.assign(static_cast<std::size_t>(cells_), 0);
    level_ = 0;
    levelStart_.clear();
    stamped_ = watched_ = rootKnown_ = 0;
    branchValue_ = LineCell::Filled;
    noise_ = kNoiseSeed;
}

bool Solver::Engine::PropagateAll(Work& work) {
    return propagation_.PropagateAll(work, stats_.Passes);
}

bool Solver::Engine::CheckClock() {
    if (options_.TimeLimitSeconds && Clock::now() >= deadline_) timedOut_ = true;
    return timedOut_;
}

void Solver::Engine::Record(const Grid& solution) {
    if (std::find(solutions_.begin(), solutions_.end(), solution) == solutions_.end()) {
        solutions_.push_back(solution);
    }
}

bool Solver::Engine::Probe(Work& work) {
    const bool consistent = prober_.Run(propagation_, work, ProbeKeep::Agreement, *this);
    stats_.Probes += prober_.Trials();
    return consistent;
}

// ---- The search ----

void Solver::Engine::Stamp() {
    const std::vector<int>& trail = propagation_.Trail();
    const std::vector<int>& lines = propagation_.TrailLines();
    for (; stamped_ < trail.size(); ++stamped_) {
        const auto cell = static_cast<std::size_t>(trail[stamped_]);
        cellLevel_[cell] = level_;
        cellPosition_[cell] = static_cast<int>(stamped_);
        explained_[cell] = 0;
        if (lines[stamped_] >= 0) reason_[cell] = -2 - lines[stamped_];
    }
}

bool Solver::Engine::Deduce(Work& work, Conflict& conflict) {
    const std::vector<int>& trail = propagation_.Trail();
    for (;;) {
        const bool consistent = propagation_.Propagate(work);
        Stamp();
        if (!consistent) {
            conflict = {propagation_.FailedLine(), -1};
            return false;
        }
        if (watched_ == trail.size()) return true;
        // The clauses watching a literal that the new cells made false.
        while (watched_ < trail.size()) {
            const int falsified = Opposite(work, trail[watched_++]);
            const int dead =
                clauses_.Visit(falsified, work.Grid.Cells, [&](int clause, int literal) {
                    reason_[static_cast<std::size_t>(CellOf(literal))] = clause;
                    propagation_.Learn(work, CellOf(literal), ValueOf(literal));
                    Stamp();
                });
            if (dead >= 0) {
                propagation_.ClearQueue();
                conflict = {-1, dead};
                return false;
            }
        }
    }
}

void Solver::Engine::LineReason(const Work& work, int line, int target,
                                std::vector<int>& out) const {
    const bool isRow = line < height_;
    const int length = isRow ? width_ : height_;
    const int start = isRow ? line * width_ : line - height_;
    const int step = isRow ? 1 : width_;
    const int before = target < 0 ? -1 : cellPosition_[static_cast<std::size_t>(target)];
    for (int i = 0, cell = start; i < length; ++i, cell += step) {
        const auto at = static_cast<std::size_t>(cell);
        if (work.Grid.Cells[at] == LineCell::Unknown || cellLevel_[at] == 0) continue;
        if (before >= 0 && cellPosition_[at] >= before) continue;
        out.push_back(cell);
    }
    // Do without the latest cells first: what stays rests on earlier levels.
    std::sort(out.begin(), out.end(), [&](int a, int b) {
        return cellPosition_[static_cast<std::size_t>(a)] >
               cellPosition_[static_cast<std::size_t>(b)];
    });
    const std::uint8_t value = target < 0 ? std::uint8_t{LineCell::Unknown}
                                          : work.Grid.Cells[static_cast<std::size_t>(target)];
    propagation_.Explain(work, line, target, value, out, cellLevel_);
}

void Solver::Engine::Antecedents(const Work& work, int cell, const Conflict& conflict,
                                 std::vector<int>& out) {
    out.clear();
    int clause = conflict.Clause;
    if (cell < 0 && conflict.Line >= 0) return LineReason(work, conflict.Line, -1, out);
    if (cell >= 0) {
        const auto at = static_cast<std::size_t>(cell);
        clause = reason_[at];
        if (clause <= -2) {
            // A cell's reason holds as long as the cell keeps its value: work it out once.
            if (!explained_[at]) {
                explanations_[at].clear();
                LineReason(work, -2 - clause, cell, explanations_[at]);
                explained_[at] = 1;
            }
            out = explanations_[at];
            return;
        }
    }
    if (clause < 0) return;
    clauses_.Bump(clause);
    for (int literal : clauses_.Literals(clause)) {
        const int from = CellOf(literal);
        if (from != cell && cellLevel_[static_cast<std::size_t>(from)] > 0) out.push_back(from);
    }
}

int Solver::Engine::Analyze(const Work& work, const Conflict& conflict) {
    const std::vector<int>& trail = propagation_.Trail();
    learned_.assign(1, -1);
    int pending = 0;  // marked cells of the current level not yet traced back
    std::size_t at = trail.size();
    int cell = -1;
    Antecedents(work, -1, conflict, antecedents_);
    for (;;) {
        for (int from : antecedents_) {
            const auto f = static_cast<std::size_t>(from);
            if (seen_[f]) continue;
            seen_[f] = 1;
            heap_.Bump(from);
            if (cellLevel_[f] == level_) {
                ++pending;
            } else {
                learned_.push_back(Opposite(work, from));
            }
        }
        if (pending == 0) break;
        do {
            --at;
        } while (!seen_[static_cast<std::size_t>(trail[at])]);
        cell = trail[at];
        seen_[static_cast<std::size_t>(cell)] = 0;
        if (--pending == 0) break;
        Antecedents(work, cell, conflict, antecedents_);
    }
    for (std::size_t k = 1; k < learned_.size(); ++k)
        seen_[static_cast<std::size_t>(CellOf(learned_[k]))] = 0;
    if (pending != 0 || cell < 0) {
        // A dead end without a cell of the current level (sound reasons never give one): "not
        // all of these decisions" holds whatever led here.
        for (int from : antecedents_) seen_[static_cast<std::size_t>(from)] = 0;
        learned_.clear();
        for (int l = level_; l >= 1; --l) {
            learned_.push_back(Opposite(work, trail[levelStart_[static_cast<std::size_t>(l - 1)]]));
        }
    } else {
        learned_[0] = Opposite(work, cell);
    }
    // The second watch: the literal of the highest level below the current one.
    int back = 0;
    for (std::size_t k = 1; k < learned_.size(); ++k) {
        const int l = cellLevel_[static_cast<std::size_t>(CellOf(learned_[k]))];
        if (l > back) {
            back = l;
            std::swap(learned_[1], learned_[k]);
        }
    }
    heap_.Decay(kActivityDecay);
    clauses_.Decay();
    return back;
}

void Solver::Engine::Backjump(Work& work, int level, bool keepPhase) {
    if (level >= level_) return;
    const std::vector<int>& trail = propagation_.Trail();
    const std::size_t keep = levelStart_[static_cast<std::size_t>(level)];
    for (std::size_t k = keep; k < trail.size(); ++k) {
        const auto cell = static_cast<std::size_t>(trail[k]);
        if (keepPhase) phase_[cell] = work.Grid.Cells[cell];
        heap_.Insert(trail[k]);
    }
    propagation_.UndoTo(work, keep);
    propagation_.ClearQueue();
    levelStart_.resize(static_cast<std::size_t>(level));
    level_ = level;
    stamped_ = watched_ = keep;
}

void Solver::Engine::AddAndAssert(Work& work, std::vector<int> literals, bool learned) {
    const int first = literals[0];
    int reason = kDecision;  // a clause of one literal: the cell holds for good
    if (literals.size() >= 2) reason = clauses_.Add(std::move(literals), learned);
    reason_[static_cast<std::size_t>(CellOf(first))] = reason;
    propagation_.Learn(work, CellOf(first), ValueOf(first));
    Stamp();
}

void Solver::Engine::LearnFrom(Work& work, const Conflict& conflict) {
    ++stats_.Conflicts;
    const int back = Analyze(work, conflict);
    Backjump(work, back);
    AddAndAssert(work, learned_, true);
}

void Solver::Engine::DropClauses() {
    // Called at level 0, where no clause is the reason of a cell that analysis visits.
    const std::vector<int> renumbered = clauses_.DropLessUsed();
    if (renumbered.empty()) return;
    for (int& reason : reason_) {
        if (reason >= 0)
            reason = renumbered[static_cast<std::size_t>(reason)] >= 0
                         ? renumbered[static_cast<std::size_t>(reason)]
                         : kDecision;
    }
}

void Solver::Engine::Decide(Work& work, int cell, std::uint8_t value) {
    levelStart_.push_back(propagation_.Trail().size());
    ++level_;
    reason_[static_cast<std::size_t>(cell)] = kDecision;
    propagation_.Learn(work, cell, value);
    Stamp();
}

int Solver::Engine::ChooseBranch(Work& work) {
    candidates_.clear();
    while (candidates_.size() < static_cast<std::size_t>(kTrialCells)) {
        const int cell = heap_.Pop();
        if (cell < 0) break;
        if (work.Grid.Cells[static_cast<std::size_t>(cell)] == LineCell::Unknown)
            candidates_.push_back(cell);
    }
    if (candidates_.empty()) return -1;
    const std::vector<int>& trail = propagation_.Trail();
    int best = -1;
    int outcome = 0;
    long long bestScore = -1;
    for (int cell : candidates_) {
        if (work.Grid.Cells[static_cast<std::size_t>(cell)] != LineCell::Unknown) continue;
        long long taught[2] = {0, 0};
        const std::uint8_t first = phase_[static_cast<std::size_t>(cell)];
        for (int side = 0; side < 2 && outcome == 0; ++side) {
            ++stats_.Probes;
            const std::size_t before = trail.size();
            Decide(work, cell, side == 0 ? first : Other(first));
            Conflict conflict;
            if (!Deduce(work, conflict)) {
                LearnFrom(work, conflict);
                outcome = kLearned;
            } else if (rootKnown_ + trail.size() == static_cast<std::size_t>(cells_)) {
                ++stats_.Nodes;
                outcome = kComplete;
            } else {
                taught[side] = static_cast<long long>(trail.size() - before);
                Backjump(work, level_ - 1, false);
            }
        }
        if (outcome != 0) break;
        // Branch where both values teach much: both sides then start small.
        const long long score = (taught[0] + 1) * (taught[1] + 1);
        if (score > bestScore) {
            bestScore = score;
            best = cell;
            branchValue_ = taught[0] >= taught[1] ? first : Other(first);
            // Now and then the other value first, so that a restart does not retrace its path.
            if (Noise() % 100 < kFlipPercent) branchValue_ = Other(branchValue_);
        }
    }
    for (int cell : candidates_) {
        if (work.Grid.Cells[static_cast<std::size_t>(cell)] == LineCell::Unknown)
            heap_.Insert(cell);
    }
    return outcome != 0 ? outcome : best;
}

void Solver::Engine::Search(Work& work) {
    const auto cells = static_cast<std::size_t>(cells_);
    cellLevel_.assign(cells, 0);
    cellPosition_.assign(cells, 0);
    reason_.assign(cells, kDecision);
    phase_.assign(cells, LineCell::Filled);
    seen_.assign(cells, 0);
    explained_.assign(cells, 0);
    // A cell's explanation is worked out afresh before it is read (explained_); the lists keep
    // their room from one puzzle to the next.
    if (explanations_.size() < cells) explanations_.resize(cells);
    clauses_.Reset(cells);
    // Probing's scores order the first branches; dead ends soon take over.
    const double top = std::max(1.0, *std::max_element(priority_.begin(), priority_.end()));
    activity_.resize(cells);
    for (std::size_t cell = 0; cell < cells; ++cell) activity_[cell] = priority_[cell] / top;
    heap_.Reset(activity_);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (work.Grid.Cells[cell] == LineCell::Unknown) heap_.Insert(static_cast<int>(cell));
    }
    rootKnown_ = cells - heap_.Size();
    propagation_.ClearTrail();
    level_ = 0;
    levelStart_.clear();
    stamped_ = watched_ = 0;

    long long restarts = 0;
    long long deadEndsLeft = kRestartUnit * Luby(0);
    std::size_t clauseLimit = kFirstClauseLimit;
    Conflict conflict;
    for (;;) {
        if (!Deduce(work, conflict)) {
            if (level_ == 0) {  // every possibility is used up
                ++stats_.Conflicts;
                return;
            }
            LearnFrom(work, conflict);
            if ((stats_.Conflicts & 127) == 0 && CheckClock()) return;
            --deadEndsLeft;
            continue;
        }
        if (deadEndsLeft <= 0) {
            Backjump(work, 0);
            deadEndsLeft = kRestartUnit * Luby(++restarts);
            if (restarts % kRephaseEvery == 0) {
                // Fresh phases now and then: a long hunt for a first solution may have settled
                // on values that no solution shares.
                for (std::uint8_t& phase : phase_)
                    phase = (Noise() & 1) ? LineCell::Filled : LineCell::Empty;
            }
            if (clauses_.Size() > clauseLimit) {
                DropClauses();
                clauseLimit += clauseLimit / 10;
            }
            continue;
        }
        const int cell = ChooseBranch(work);
        if (cell == kLearned) {
            if ((stats_.Conflicts & 127) == 0 && CheckClock()) return;
            --deadEndsLeft;
            continue;
        }
        if (cell == -1 || cell == kComplete) {
            Record(work.Grid);
            if (solutions_.size() >= 2 || level_ == 0) return;
            // After another solution: not all of these decisions again.
            std::vector<int> blocking;
            for (int l = level_; l >= 1; --l) {
                blocking.push_back(Opposite(
                    work, propagation_.Trail()[levelStart_[static_cast<std::size_t>(l - 1)]]));
            }
            Backjump(work, level_ - 1);
            AddAndAssert(work, std::move(blocking), false);
            continue;
        }
        ++stats_.Nodes;
        if ((stats_.Nodes & 127) == 0 && CheckClock()) return;
        Decide(work, cell, branchValue_);
    }
}

int ClueDepth(const std::vector<LineClue>& lines) {
    std::size_t depth = 1;
    for (const LineClue& line : lines) depth = std::max(depth, line.size());
    return static_cast<int>(depth);
}

Clues CluesOfGrid(const Grid& grid) {
    Clues clues;
    clues.Width = grid.Width;
    clues.Height = grid.Height;
    for (int c = 0; c < grid.Width; ++c)
        clues.Columns.push_back(RunsOf(grid, c, grid.Width, grid.Height));
    for (int r = 0; r < grid.Height; ++r)
        clues.Rows.push_back(RunsOf(grid, r * grid.Width, 1, grid.Width));
    return clues;
}

const char* VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::LineSolved:
            return "solved by line logic";
        case Verdict::SearchSolved:
            return "solved uniquely, needs search";
        case Verdict::Multiple:
            return "several solutions";
        case Verdict::NoSolution:
            return "no solution";
        case Verdict::TimedOut:
            return "timed out";
    }
    return "";
}

Solver::Solver() : engine_(std::make_unique<Engine>()) {}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

std::optional<Grid> Solver::SolveByLineLogic(const Clues& clues, SolveStats* stats) {
    Engine& engine = *engine_;
    engine.Start(clues, {});
    Work& work = engine.WorkState();
    const bool consistent = engine.PropagateAll(work);
    if (stats) *stats = engine.Stats();
    if (!consistent) return std::nullopt;
    return work.Grid;
}

SolveResult Solver::Solve(const Clues& clues, const SolveOptions& options) {
    Engine& engine = *engine_;
    engine.Start(clues, options);
    SolveResult result;
    Work& work = engine.WorkState();
    const bool consistent = engine.PropagateAll(work);
    result.LineLogic = work.Grid;
    if (consistent && work.Grid.Complete()) {
        result.Verdict = Verdict::LineSolved;
        result.Solutions.push_back(work.Grid);
    } else if (consistent) {
        if (!options.Probing || engine.Probe(work)) {
            if (!engine.Stopped()) engine.Search(work);
        }
        result.Solutions = engine.Solutions();
        if (result.Solutions.size() >= 2) {
            result.Verdict = Verdict::Multiple;
            result.Solutions.resize(2);
        } else if (engine.TimedOut()) {
            result.Verdict = Verdict::TimedOut;
        } else {
            result.Verdict = result.Solutions.empty() ? Verdict::NoSolution : Verdict::SearchSolved;
        }
    }
    result.Stats = engine.Stats();
    return result;
}

Solver::Parts Solver::SetUp(const Clues& clues) {
    engine_->Start(clues, {});
    return {engine_->Lines(), engine_->WorkState(), engine_->LineProber()};
}

std::optional<Grid> SolveByLineLogic(const Clues& clues, SolveStats* stats) {
    return Solver().SolveByLineLogic(clues, stats);
}

SolveResult Solve(const Clues& clues, const SolveOptions& options) {
    return Solver().Solve(clues, options);
}

}  // namespace nonogram
