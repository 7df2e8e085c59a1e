#include "rules/clause_store.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nonogram {
namespace {

constexpr std::uint8_t kFilled = LineCell::Filled;
constexpr std::uint8_t kEmpty = LineCell::Empty;

int Is(int cell, std::uint8_t value) { return Literal(cell, value); }

// A grid of cells with a store over it; Falsify sets a cell and visits the clauses watching the
// literal that made false, setting the cells the clauses ask for and visiting on from those.
struct Fixture {
    explicit Fixture(std::size_t cells) : cells(cells, LineCell::Unknown) { store.Reset(cells); }

    // The dead end met, or -1.
    int Falsify(int cell, std::uint8_t value) {
        std::vector<int> pending = {Is(cell, value == kFilled ? kEmpty : kFilled)};
        cells[static_cast<std::size_t>(cell)] = value;
        while (!pending.empty()) {
            const int falsified = pending.back();
            pending.pop_back();
            const int dead = store.Visit(falsified, cells, [&](int clause, int literal) {
                units.emplace_back(clause, literal);
                cells[static_cast<std::size_t>(CellOf(literal))] = ValueOf(literal);
                pending.push_back(
                    Is(CellOf(literal), ValueOf(literal) == kFilled ? kEmpty : kFilled));
            });
            if (dead >= 0) return dead;
        }
        return -1;
    }

    ClauseStore store;
    std::vector<std::uint8_t> cells;
    std::vector<std::pair<int, int>> units;  // (clause, literal) in the order they were set
};

TEST(ClauseStore, LiteralsNameACellAndAValue) {
    for (int cell : {0, 1, 17, 2499}) {
        for (std::uint8_t value : {kFilled, kEmpty}) {
            EXPECT_EQ(CellOf(Literal(cell, value)), cell);
            EXPECT_EQ(ValueOf(Literal(cell, value)), value);
        }
        EXPECT_NE(Literal(cell, kFilled), Literal(cell, kEmpty));
    }
}

TEST(ClauseStore, AClauseMovesItsWatchThenSetsItsLastLiteralOrIsADeadEnd) {
    // "0 or 1 or 2 filled": the first falsified literal moves a watch, the second leaves one.
    Fixture f(3);
    const int clause = f.store.Add({Is(0, kFilled), Is(1, kFilled), Is(2, kFilled)}, true);
    EXPECT_EQ(f.Falsify(0, kEmpty), -1);
    EXPECT_TRUE(f.units.empty());
    EXPECT_EQ(f.Falsify(2, kEmpty), -1);
    ASSERT_EQ(f.units.size(), 1u);
    EXPECT_EQ(f.units[0], std::make_pair(clause, Is(1, kFilled)));
    EXPECT_EQ(f.cells[1], kFilled);

    // The same clause with cell 1 already empty: the last falsified literal is a dead end.
    Fixture g(3);
    g.store.Add({Is(0, kFilled), Is(1, kFilled), Is(2, kFilled)}, true);
    g.cells[1] = kEmpty;
    EXPECT_EQ(g.Falsify(0, kEmpty), -1);  // the watch moves to cell 2, the open one
    EXPECT_EQ(g.Falsify(2, kEmpty), 0);
    EXPECT_TRUE(g.units.empty());

    // A clause that holds already asks for nothing.
    Fixture h(2);
    h.store.Add({Is(0, kFilled), Is(1, kEmpty)}, true);
    h.cells[1] = kEmpty;
    EXPECT_EQ(h.Falsify(0, kEmpty), -1);
    EXPECT_TRUE(h.units.empty());
}

TEST(ClauseStore, ACellSetInAVisitCountsForTheClausesAfterIt) {
    // Cell 0 empty: the first clause fills cell 1, which leaves the second without a literal
    // that may hold.
    Fixture f(2);
    f.store.Add({Is(0, kFilled), Is(1, kFilled)}, true);
    f.store.Add({Is(0, kFilled), Is(1, kEmpty)}, true);
    EXPECT_EQ(f.Falsify(0, kEmpty), 1);
    EXPECT_EQ(f.units, (std::vector<std::pair<int, int>>{{0, Is(1, kFilled)}}));
}

TEST(ClauseStore, ADeadEndStopsTheVisitAndKeepsTheWatchesBehindIt) {
    Fixture f(3);
    f.store.Add({Is(0, kFilled), Is(1, kEmpty)}, true);
    f.store.Add({Is(0, kFilled), Is(2, kFilled)}, true);
    f.cells[1] = kFilled;
    EXPECT_EQ(f.Falsify(0, kEmpty), 0);
    EXPECT_TRUE(f.units.empty());
    EXPECT_EQ(f.cells[2], LineCell::Unknown);
    // Taken back, cell 0 empty again reaches both clauses.
    f.cells.assign(3, LineCell::Unknown);
    EXPECT_EQ(f.Falsify(0, kEmpty), -1);
    EXPECT_EQ(f.units, (std::vector<std::pair<int, int>>{{0, Is(1, kEmpty)}, {1, Is(2, kFilled)}}));
}

TEST(ClauseStore, DroppingKeepsTheMoreUsedHalfTheShortAndTheBlockingClauses) {
    Fixture f(8);
    // Four learned clauses of three literals, used 0, 3, 1 and 2 times; a learned clause of two
    // literals and a blocking clause of three, neither ever used.
    for (int used : {0, 3, 1, 2}) {
        const int clause =
            f.store.Add({Is(0, kFilled), Is(1, kFilled), Is(2 + used, kFilled)}, true);
        for (int k = 0; k < used; ++k) f.store.Bump(clause);
    }
    f.store.Add({Is(6, kFilled), Is(7, kFilled)}, true);
    f.store.Add({Is(0, kEmpty), Is(6, kEmpty), Is(7, kEmpty)}, false);
    EXPECT_EQ(f.store.DropLessUsed(), (std::vector<int>{-1, 0, -1, 1, 2, 3}));
    EXPECT_EQ(f.store.Size(), 4u);
    EXPECT_EQ(f.store.Literals(1),
              (std::vector<int>{Is(0, kFilled), Is(1, kFilled), Is(4, kFilled)}));
    // The watches follow the new numbers and leave the dropped clauses: cells 0 and 1 empty
    // leave the kept clauses their third literals, cells 5 and 4, and fill nothing else.
    EXPECT_EQ(f.Falsify(0, kEmpty), -1);
    EXPECT_EQ(f.Falsify(1, kEmpty), -1);
    EXPECT_EQ(f.units,
              (std::vector<std::pair<int, int>>{{0, Is(5, kFilled)}, {1, Is(4, kFilled)}}));

    // Nothing to drop among short and blocking clauses alone.
    Fixture g(3);
    g.store.Add({Is(0, kFilled), Is(1, kFilled)}, true);
    g.store.Add({Is(0, kFilled), Is(1, kFilled), Is(2, kFilled)}, false);
    EXPECT_TRUE(g.store.DropLessUsed().empty());
    EXPECT_EQ(g.store.Size(), 2u);
}

}  // namespace
}  // namespace nonogram
