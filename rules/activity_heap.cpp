/*
 * Keeps a binary max-heap of cells in a vector, with a parallel table of each cell's place so that
 * a bumped cell can rise from where it stands. Insert and Pop change the membership, and Up and
 * Down restore the order. Reset must come first, since it sizes the tables that the rest index
 * unchecked.
 */
#include "rules/activity_heap.h"

namespace nonogram {

void ActivityHeap::Reset(const std::vector<double>& activity) {
    activity_.assign(activity.begin(), activity.end());
    at_.assign(activity_.size(), -1);
    heap_.clear();
    bump_ = 1;
}

void ActivityHeap::Insert(int cell) {
    if (Contains(cell)) return;
    heap_.push_back(cell);
    Up(static_cast<int>(heap_.size()) - 1);
}

int ActivityHeap::Pop() {
    if (heap_.empty()) return -1;
    const int top = heap_[0];
    at_[static_cast<std::size_t>(top)] = -1;
    const int last = heap_.back();
    heap_.pop_back();
    // If the popped cell was the only entry, placing it again would write past the end and mark it
    // as present.
    if (!heap_.empty()) {
        Place(last, 0);
        Down(0);
    }
    return top;
}

void ActivityHeap::Bump(int cell) {
    double& activity = activity_[static_cast<std::size_t>(cell)];
    activity += bump_;
    if (activity > 1e100) {
        // Scaling the activities and the bump alike preserves their proportions, so the heap needs
        // no rebuilding.
        for (double& a : activity_) a *= 1e-100;
        bump_ *= 1e-100;
    }
    if (Contains(cell)) Up(at_[static_cast<std::size_t>(cell)]);
}

void ActivityHeap::Up(int at) {
    const int cell = heap_[static_cast<std::size_t>(at)];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    // From place 5 the parents tried are 2, then 0; a tie stops the climb.
    while (at > 0 && Of((at - 1) / 2) < activity) {
        Place(heap_[static_cast<std::size_t>((at - 1) / 2)], at);
        at = (at - 1) / 2;
    }
    Place(cell, at);
}

void ActivityHeap::Down(int at) {
    const int size = static_cast<int>(heap_.size());
    const int cell = heap_[static_cast<std::size_t>(at)];
    const double activity = activity_[static_cast<std::size_t>(cell)];
    for (;;) {
        int child = 2 * at + 1;
        if (child >= size) break;
        if (child + 1 < size && Of(child + 1) > Of(child)) ++child;
        if (Of(child) <= activity) break;
        Place(heap_[static_cast<std::size_t>(child)], at);
        at = child;
    }
    Place(cell, at);
}

}  // namespace nonogram
