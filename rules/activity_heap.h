// The order in which the search takes up cells: the unknown cells by activity, the most active on
// top. A cell's activity grows each time it takes part in a dead end, and later dead ends weigh
// more than earlier ones.
#pragma once

#include <cstddef>
#include <vector>

namespace nonogram {

class ActivityHeap {
  public:
    // Starts over with one activity per cell and no cell in the heap.
    void Reset(const std::vector<double>& activity);
    bool Contains(int cell) const { return at_[static_cast<std::size_t>(cell)] >= 0; }
    void Insert(int cell);
    // The most active cell, taken out; -1 when none is left.
    int Pop();
    std::size_t Size() const { return heap_.size(); }
    // Raises a cell's activity by the present bump; Decay makes later bumps count more.
    void Bump(int cell);
    void Decay(double factor) { bump_ /= factor; }

  private:
    double Of(int at) const {
        return activity_[static_cast<std::size_t>(heap_[static_cast<std::size_t>(at)])];
    }
    void Place(int cell, int at) {
        heap_[static_cast<std::size_t>(at)] = cell;
        at_[static_cast<std::size_t>(cell)] = at;
    }
    void Up(int at);
    void Down(int at);

    std::vector<double> activity_;
    std::vector<int> heap_;
    std::vector<int> at_;  // per cell: its place in heap_, or -1
    double bump_ = 1;
};

}  // namespace nonogram
