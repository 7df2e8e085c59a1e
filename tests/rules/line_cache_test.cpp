#include "rules/line_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace nonogram {
namespace {

// A line state as a cache key: the clue's number and its known cells, with the answer a test
// stores for it (any bits will do: the cache only keeps them).
template <int W>
struct State {
    std::uint32_t clue = 0;
    LineBits<W> filled = LineBits<W>::Zero();
    LineBits<W> empty = LineBits<W>::Zero();
    bool consistent = true;
    LineBits<W> solvedFilled = LineBits<W>::Zero();
    LineBits<W> solvedEmpty = LineBits<W>::Zero();
};

template <int W>
State<W> RandomState(std::mt19937_64& random, std::uint32_t clues) {
    State<W> state;
    state.clue = static_cast<std::uint32_t>(random() % clues);
    for (int k = 0; k < W; ++k) {
        const std::uint64_t known = random() & random();
        state.filled.Words[k] = known & random();
        state.empty.Words[k] = known & ~state.filled.Words[k];
        state.solvedFilled.Words[k] = random();
        state.solvedEmpty.Words[k] = random();
    }
    state.consistent = random() % 4 != 0;
    return state;
}

template <int W>
void Store(LineCache& cache, const State<W>& s) {
    cache.Store(cache.Slot(s.clue, s.filled, s.empty), s.clue, s.filled, s.empty, s.consistent,
                s.solvedFilled, s.solvedEmpty);
}

// What the cache answers for the state: Missing, or its answer, which must be the one stored.
template <int W>
LineCache::Answer Ask(const LineCache& cache, const State<W>& s) {
    LineBits<W> filled = s.filled;
    LineBits<W> empty = s.empty;
    const LineCache::Answer answer =
        cache.Find(cache.Slot(s.clue, filled, empty), s.clue, filled, empty);
    if (answer == LineCache::Answer::Consistent) {
        EXPECT_TRUE(s.consistent);
        EXPECT_TRUE(filled == s.solvedFilled);
        EXPECT_TRUE(empty == s.solvedEmpty);
    } else if (answer == LineCache::Answer::Inconsistent) {
        EXPECT_FALSE(s.consistent);
    } else {
        EXPECT_TRUE(filled == s.filled && empty == s.empty) << "a miss leaves the cells alone";
    }
    return answer;
}

TEST(LineCache, AnswersOnlyForTheSameClueAndCells) {
    LineCache cache;
    cache.Clear(2, 10);
    State<2> state;
    state.clue = 3;
    state.filled = LineBits<2>::Bit(70);
    state.empty = LineBits<2>::Bit(1);
    state.solvedFilled = LineBits<2>::Bit(70) | LineBits<2>::Bit(71);
    state.solvedEmpty = LineBits<2>::Bit(1) | LineBits<2>::Bit(0);
    Store(cache, state);
    EXPECT_EQ(Ask(cache, state), LineCache::Answer::Consistent);

    // Another clue, a cell more or less in either word, the cells the other way round: misses.
    struct Change {
        const char* name;
        State<2> state;
    };
    std::vector<Change> changes;
    changes.push_back({"another clue", state});
    changes.back().state.clue = 4;
    changes.push_back({"a filled cell more in the upper word", state});
    changes.back().state.filled |= LineBits<2>::Bit(100);
    changes.push_back({"an empty cell more in the lower word", state});
    changes.back().state.empty |= LineBits<2>::Bit(2);
    changes.push_back({"no empty cell", state});
    changes.back().state.empty = LineBits<2>::Zero();
    changes.push_back({"filled and empty swapped", state});
    std::swap(changes.back().state.filled, changes.back().state.empty);
    for (const Change& change : changes)
        EXPECT_EQ(Ask(cache, change.state), LineCache::Answer::Missing) << change.name;

    // A line without a placement is remembered as such.
    State<2> dead = state;
    dead.clue = 5;
    dead.consistent = false;
    Store(cache, dead);
    EXPECT_EQ(Ask(cache, dead), LineCache::Answer::Inconsistent);
    EXPECT_EQ(Ask(cache, state), LineCache::Answer::Consistent);
}

TEST(LineCache, ClearForgetsEveryEntryWhateverItsWidth) {
    // The same states again after a Clear, with the same width of keys (a new generation) and
    // with another (fresh storage): nothing is found, so a new puzzle whose clue numbers mean
    // other clues never reads an old answer.
    std::mt19937_64 random(5);
    LineCache cache;
    cache.Clear(1, 40);
    std::vector<State<1>> states;
    for (int i = 0; i < 100; ++i) states.push_back(RandomState<1>(random, 40));
    for (int widths : {1, 1, 2, 1}) {
        for (const State<1>& state : states) Store(cache, state);
        int found = 0;
        for (const State<1>& state : states)
            found += Ask(cache, state) != LineCache::Answer::Missing;
        EXPECT_GT(found, 50);
        cache.Clear(widths, 40);
        for (const State<1>& state : states)
            EXPECT_EQ(Ask(cache, state), LineCache::Answer::Missing) << "width " << widths;
    }
}

template <int W>
void GrowsAndKeepsItsAnswers() {
    std::mt19937_64 random(W);
    LineCache cache;
    cache.Clear(W, 8);
    const std::size_t start = cache.Capacity();
    std::vector<State<W>> states;
    for (int i = 0; i < 20000; ++i) {
        states.push_back(RandomState<W>(random, 16));
        Store(cache, states.back());
    }
    // States crowding each other out make the table grow, and every entry it moved is still
    // found under its own key, never under another's.
    EXPECT_GT(cache.Capacity(), 16 * start);
    int found = 0;
    for (const State<W>& state : states) found += Ask(cache, state) != LineCache::Answer::Missing;
    EXPECT_GT(found, 10000) << "of 20000 in " << cache.Capacity();
    // The latest states are found for certain: nothing has crowded them out yet.
    EXPECT_NE(Ask(cache, states.back()), LineCache::Answer::Missing);
}

template <int W>
void GrowingLosesNoEntry() {
    // A store overwrites at most one entry, the one in its slot; when it makes the table grow,
    // every other entry found before it is found after it.
    std::mt19937_64 random(10 + W);
    LineCache cache;
    cache.Clear(W, 4);
    std::vector<State<W>> states;
    int growths = 0;
    while (growths < 3) {
        states.push_back(RandomState<W>(random, 8));
        const LineCache before = cache;
        Store(cache, states.back());
        if (cache.Capacity() == before.Capacity()) continue;
        ++growths;
        int lost = 0;
        for (std::size_t i = 0; i + 1 < states.size(); ++i) {
            if (Ask(before, states[i]) != LineCache::Answer::Missing &&
                Ask(cache, states[i]) == LineCache::Answer::Missing)
                ++lost;
        }
        EXPECT_LE(lost, 1) << "growing to " << cache.Capacity();
        EXPECT_NE(Ask(cache, states.back()), LineCache::Answer::Missing);
    }
}

TEST(LineCache, GrowingLosesNoEntry) {
    GrowingLosesNoEntry<1>();
    GrowingLosesNoEntry<2>();
    GrowingLosesNoEntry<4>();
}

TEST(LineCache, GrowsWhileStatesCrowdEachOtherOutAndKeepsItsAnswers) {
    GrowsAndKeepsItsAnswers<1>();
    GrowsAndKeepsItsAnswers<2>();
    GrowsAndKeepsItsAnswers<3>();
    GrowsAndKeepsItsAnswers<4>();
}

TEST(LineCache, LinesOfOneWordAndOfMoreShareATable) {
    // A puzzle of short rows and long columns: keys of one word and of three in one table of
    // three words a key.
    std::mt19937_64 random(13);
    LineCache cache;
    cache.Clear(3, 100);
    std::vector<State<1>> rows;
    std::vector<State<3>> columns;
    for (int i = 0; i < 300; ++i) {
        rows.push_back(RandomState<1>(random, 50));
        columns.push_back(RandomState<3>(random, 50));
        columns.back().clue += 50;
        Store(cache, rows.back());
        Store(cache, columns.back());
    }
    int found = 0;
    for (const State<1>& row : rows) found += Ask(cache, row) != LineCache::Answer::Missing;
    for (const State<3>& column : columns)
        found += Ask(cache, column) != LineCache::Answer::Missing;
    EXPECT_GT(found, 400);
}

}  // namespace
}  // namespace nonogram
