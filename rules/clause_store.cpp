/*
 * Holds the clauses in one vector and, per literal, the numbers of those watching it. Add appends,
 * and DropLessUsed closes the gaps and rewrites the watch lists, so clause numbers kept elsewhere
 * must be translated through its result.
 */
#include "rules/clause_store.h"

#include <algorithm>

namespace nonogram {

void ClauseStore::Reset(std::size_t cells) {
    clauses_.clear();
    // The watch lists keep their room from one puzzle to the next.
    watches_.resize(2 * cells);
    for (std::vector<int>& watching : watches_) watching.clear();
    bump_ = 1;
}

int ClauseStore::Add(std::vector<int> literals, bool learned) {
    const int index = static_cast<int>(clauses_.size());
    watches_[static_cast<std::size_t>(literals[0])].push_back(index);
    watches_[static_cast<std::size_t>(literals[1])].push_back(index);
    // The watches are entered first because the move gives the literals away. Starting at the
    // present bump counts as one use.
    clauses_.push_back({std::move(literals), bump_, learned});
    return index;
}

std::vector<int> ClauseStore::DropLessUsed() {
    std::vector<double> activities;
    for (const Clause& clause : clauses_) {
        if (clause.Learned && clause.Literals.size() > 2) activities.push_back(clause.Activity);
    }
    if (activities.empty()) return {};
    const auto middle = activities.begin() + static_cast<std::ptrdiff_t>(activities.size() / 2);
    std::nth_element(activities.begin(), middle, activities.end());
    // Activities 1, 2, 3, 4 give 3, so 1 and 2 go; ties with the median stay.
    const double median = *middle;
    std::vector<int> renumbered(clauses_.size(), -1);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < clauses_.size(); ++k) {
        Clause& clause = clauses_[k];
        if (clause.Learned && clause.Literals.size() > 2 && clause.Activity < median) continue;
        renumbered[k] = static_cast<int>(kept);
        // Skipping k == kept avoids moving a clause onto itself, which could lose its literals.
        if (kept != k) clauses_[kept] = std::move(clause);
        ++kept;
    }
    clauses_.resize(kept);
    for (std::vector<int>& watching : watches_) {
        std::size_t w = 0;
        for (int index : watching) {
            const int now = renumbered[static_cast<std::size_t>(index)];
            // Writing never overtakes reading, so the list is compacted in place.
            if (now >= 0) watching[w++] = now;
        }
        watching.resize(w);
    }
    return renumbered;
}

}  // namespace nonogram
