#include "rules/activity_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace nonogram {
namespace {

std::vector<int> PopAll(ActivityHeap& heap) {
    std::vector<int> order;
    for (int cell = heap.Pop(); cell >= 0; cell = heap.Pop()) order.push_back(cell);
    return order;
}

TEST(ActivityHeap, PopsTheMostActiveFirstAndEachCellOnce) {
    ActivityHeap heap;
    heap.Reset({0.5, 3.0, 0.0, 2.0, 1.0});
    for (int cell : {2, 0, 4, 1, 3, 1, 4}) heap.Insert(cell);  // 1 and 4 a second time
    EXPECT_EQ(heap.Size(), 5u);
    EXPECT_TRUE(heap.Contains(4));
    EXPECT_EQ(PopAll(heap), (std::vector<int>{1, 3, 4, 0, 2}));
    EXPECT_FALSE(heap.Contains(4));
    EXPECT_EQ(heap.Pop(), -1);
}

TEST(ActivityHeap, LaterBumpsWeighMoreAndARescaleKeepsTheirWeight) {
    ActivityHeap heap;
    heap.Reset({0.0, 0.0, 0.2, 0.1});
    for (int cell = 0; cell < 4; ++cell) heap.Insert(cell);
    for (int bump = 0; bump < 3; ++bump) heap.Bump(0);
    heap.Decay(0.5);  // from now on a bump counts twice: two outweigh the three before
    heap.Bump(1);
    heap.Bump(1);
    EXPECT_EQ(PopAll(heap), (std::vector<int>{1, 0, 2, 3}));

    // A cell outside the heap keeps its bumps for when it comes back.
    heap.Reset(std::vector<double>(3, 0.0));
    heap.Insert(0);
    heap.Insert(1);
    heap.Bump(2);
    heap.Insert(2);
    EXPECT_EQ(heap.Pop(), 2);

    // Bumps so large that the activities are scaled down: a bump after the rescale still
    // weighs half of the two before it.
    heap.Reset(std::vector<double>(3, 0.0));
    for (int cell = 0; cell < 3; ++cell) heap.Insert(cell);
    heap.Decay(1 / 6e99);
    heap.Bump(1);
    heap.Bump(1);  // past 1e100: everything shrinks
    heap.Bump(2);
    EXPECT_EQ(PopAll(heap), (std::vector<int>{1, 2, 0}));
}

TEST(ActivityHeap, KeepsItsOrderThroughRandomInsertsPopsAndBumps) {
    std::mt19937_64 random(7);
    constexpr int kCells = 200;
    std::vector<double> activity(kCells);
    for (double& a : activity)
        a = static_cast<double>(random() % 50) / 7.0;  // near enough for bumps to reorder
    ActivityHeap heap;
    heap.Reset(activity);
    std::vector<bool> inside(kCells, false);
    for (int step = 0; step < 5000; ++step) {
        const int cell = static_cast<int>(random() % kCells);
        switch (random() % 3) {
            case 0:
                heap.Insert(cell);
                inside[static_cast<std::size_t>(cell)] = true;
                break;
            case 1:
                heap.Bump(cell);
                activity[static_cast<std::size_t>(cell)] += 1;
                break;
            default: {
                const int top = heap.Pop();
                if (top < 0) {
                    ASSERT_EQ(std::count(inside.begin(), inside.end(), true), 0);
                    break;
                }
                ASSERT_TRUE(inside[static_cast<std::size_t>(top)]);
                for (int other = 0; other < kCells; ++other) {
                    if (!inside[static_cast<std::size_t>(other)]) continue;
                    ASSERT_GE(activity[static_cast<std::size_t>(top)],
                              activity[static_cast<std::size_t>(other)])
                        << "step " << step;
                }
                inside[static_cast<std::size_t>(top)] = false;
            }
        }
        ASSERT_EQ(heap.Size(),
                  static_cast<std::size_t>(std::count(inside.begin(), inside.end(), true)));
    }
}

}  // namespace
}  // namespace nonogram
