// The runs of filled cells of one line: the one walk over a line that the solver's clues, the
// generator's repairs and the solution check all share.
#pragma once

namespace nonogram {

// Walks the `length` cells of a line in the order the caller numbers them (0..length-1) and calls
// run(start, size) for each maximal stretch of cells for which filled(i) holds, in that order.
// Every cell that is not filled separates runs.
template <typename IsFilled, typename OnRun>
void ForEachRun(int length, IsFilled&& filled, OnRun&& run) {
    int start = 0;
    int size = 0;
    for (int i = 0; i < length; ++i) {
        if (filled(i)) {
            if (size == 0) start = i;
            ++size;
        } else if (size > 0) {
            run(start, size);
            size = 0;
        }
    }
    if (size > 0) run(start, size);
}

}  // namespace nonogram
