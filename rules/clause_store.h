// The clauses the search learns from its dead ends, with the two watched literals of each. A
// literal says "cell has value"; a clause says "at least one of its literals holds". While at least
// two of a clause's literals may still hold, it watches two such; when a cell's new value makes a
// watched literal false, the clause moves that watch on, or sets its last open literal, or is a
// dead end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/line_solver.h"

namespace nonogram {

// A literal says "cell has value": cell * 2 + (value == LineCell::Empty).
inline int Literal(int cell, std::uint8_t value) {
    return cell * 2 + (value == LineCell::Empty ? 1 : 0);
}
inline int CellOf(int literal) { return literal >> 1; }
inline std::uint8_t ValueOf(int literal) {
    return (literal & 1) ? LineCell::Empty : LineCell::Filled;
}

class ClauseStore {
  public:
    // Starts over without clauses, for a grid of `cells` cells.
    void Reset(std::size_t cells);
    std::size_t Size() const { return clauses_.size(); }

    // Adds a clause of two literals or more, the first two watched; `learned` false: a
    // solution's blocking clause, which is never dropped. Returns the clause's number.
    int Add(std::vector<int> literals, bool learned);
    const std::vector<int>& Literals(int clause) const {
        return clauses_[static_cast<std::size_t>(clause)].Literals;
    }
    // Counts a clause as used by a dead end's analysis; Decay makes later uses count more.
    void Bump(int clause) { clauses_[static_cast<std::size_t>(clause)].Activity += bump_; }
    void Decay() { bump_ /= kActivityDecay; }

    // Visits the clauses that watch `falsified`, a literal the grid's `cells` have just made
    // false. A clause whose other watched literal holds stays as it is; another moves the watch
    // to a literal that may still hold, or, with none left, needs its other watched literal:
    // `unit(clause, literal)` sets it, which changes `cells`. Returns the number of a clause whose
    // literals are all false (a dead end, where the visit stops), or -1.
    template <class Unit>
    int Visit(int falsified, const std::vector<std::uint8_t>& cells, Unit&& unit);

    // Keeps the more used half of the learned clauses of three literals or more, the shorter
    // ones and every blocking clause. Returns each clause's new number (-1: dropped), or nothing
    // when all are kept.
    std::vector<int> DropLessUsed();

  private:
    static constexpr double kActivityDecay = 0.999;  // per dead end

    struct Clause {
        std::vector<int> Literals;  // the first two are watched
        double Activity = 0;
        bool Learned = true;
    };
    static bool True(const std::vector<std::uint8_t>& cells, int literal) {
        return cells[static_cast<std::size_t>(CellOf(literal))] == ValueOf(literal);
    }
    static bool False(const std::vector<std::uint8_t>& cells, int literal) {
        const std::uint8_t value = cells[static_cast<std::size_t>(CellOf(literal))];
        return value != LineCell::Unknown && value != ValueOf(literal);
    }

    std::vector<Clause> clauses_;
    std::vector<std::vector<int>> watches_;  // per literal: the clauses watching it
    double bump_ = 1;
};

template <class Unit>
int ClauseStore::Visit(int falsified, const std::vector<std::uint8_t>& cells, Unit&& unit) {
    std::vector<int>& watching = watches_[static_cast<std::size_t>(falsified)];
    std::size_t kept = 0;
    for (std::size_t w = 0; w < watching.size(); ++w) {
        const int index = watching[w];
        std::vector<int>& literals = clauses_[static_cast<std::size_t>(index)].Literals;
        if (literals[0] == falsified) std::swap(literals[0], literals[1]);
        if (True(cells, literals[0])) {
            watching[kept++] = index;
            continue;
        }
        bool moved = false;
        for (std::size_t k = 2; k < literals.size() && !moved; ++k) {
            if (False(cells, literals[k])) continue;
            std::swap(literals[1], literals[k]);
            watches_[static_cast<std::size_t>(literals[1])].push_back(index);
            moved = true;
        }
        if (moved) continue;
        watching[kept++] = index;
        if (False(cells, literals[0])) {
            for (++w; w < watching.size(); ++w) watching[kept++] = watching[w];
            watching.resize(kept);
            return index;
        }
        unit(index, literals[0]);
    }
    watching.resize(kept);
    return -1;
}

}  // namespace nonogram
