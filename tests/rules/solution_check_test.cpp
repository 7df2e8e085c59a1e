#include "rules/solution_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nonogram {
namespace {

// Clues as printed beside the grid: a column's numbers read downward, a row's read rightward.
using Clues = std::vector<std::vector<int>>;

// Writes numbers read toward the grid into positions 1.. counted from the grid outward.
void PutClues(ClueTable& table, const Clues& lines) {
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const auto& numbers = lines[line];
        for (std::size_t k = 0; k < numbers.size(); ++k)
            table[line + 1][numbers.size() - k] = numbers[k];
    }
}

// A board from a picture, rows top to bottom: '#' filled, 'x' crossed, '.' empty, a digit its
// raw value.
Board MakeBoard(const std::vector<std::string>& picture, const Clues& columns, const Clues& rows,
                int topDepth, int leftDepth) {
    Board board;
    board.GridHeight = static_cast<int>(picture.size());
    board.GridWidth = static_cast<int>(picture.front().size());
    board.TopDepth = topDepth;
    board.LeftDepth = leftDepth;
    for (int r = 1; r <= board.GridHeight; ++r)
        for (int c = 1; c <= board.GridWidth; ++c) {
            char mark = picture[r - 1][c - 1];
            board.Cells[CellIndex(c, r)] = static_cast<std::uint8_t>(mark == '#'   ? int{csFilled}
                                                                     : mark == 'x' ? int{csCrossed}
                                                                     : mark == '.' ? int{csEmpty}
                                                                                   : mark - '0');
        }
    PutClues(board.ColumnClues, columns);
    PutClues(board.RowClues, rows);
    return board;
}

// A heart of 5 x 4 with its clues.
const std::vector<std::string> kHeart = {
    "##.##",
    "#####",
    ".###.",
    "..#..",
};
const Clues kHeartColumns = {{2}, {3}, {3}, {3}, {2}};
const Clues kHeartRows = {{2, 2}, {5}, {3}, {1}};

TEST(SolutionCheck, SolvedGridCountsZeroWhateverIsCrossed) {
    for (const auto& picture :
         {kHeart, std::vector<std::string>{"##x##", "#####", "x###x", "xx#xx"},
          std::vector<std::string>{"##.##", "#####", "x###.", ".x#.x"}}) {
        Board board = MakeBoard(picture, kHeartColumns, kHeartRows, 2, 2);
        EXPECT_EQ(CheckSolution(board), 0) << picture[0];
        EXPECT_EQ(board.ColumnRuns, board.ColumnClues);
        EXPECT_EQ(board.RowRuns, board.RowClues);
    }
}

TEST(SolutionCheck, RunTablesHoldRunsFromTheBottomAndFromTheRight) {
    Board board = MakeBoard(
        {
            "#.##.#",
            "#.....",
            "...###",
            "###...",
        },
        {}, {}, 3, 3);
    CheckSolution(board);
    EXPECT_EQ((std::vector(board.ColumnRuns[1].begin() + 1, board.ColumnRuns[1].begin() + 4)),
              (std::vector{1, 2, 0}));  // column 1 from the bottom: 1, then 2 reaching the top edge
    EXPECT_EQ((std::vector(board.ColumnRuns[6].begin() + 1, board.ColumnRuns[6].begin() + 4)),
              (std::vector{1, 1, 0}));
    EXPECT_EQ((std::vector(board.RowRuns[1].begin() + 1, board.RowRuns[1].begin() + 5)),
              (std::vector{1, 2, 1, 0}));  // row 1 from the right: 1, 2, then 1 at the left edge
    EXPECT_EQ((std::vector(board.RowRuns[4].begin() + 1, board.RowRuns[4].begin() + 3)),
              (std::vector{3, 0}));
    EXPECT_EQ(board.RowRuns[5], ClueTable::value_type{}) << "no row 5";
    EXPECT_EQ(board.ColumnRuns[7], ClueTable::value_type{}) << "no column 7";
}

TEST(SolutionCheck, CountsMismatchingPositions) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Clues columns, rows;
        int topDepth, leftDepth, mismatches;
    };
    const Case cases[] = {
        // On an empty grid each non-zero clue position of the heart differs: 5 + 5 of them.
        {"EmptyGrid", {".....", ".....", ".....", "....."}, kHeartColumns, kHeartRows, 2, 2, 10},
        {"ZeroClueMatchesAnEmptyLine", {"#.", "#."}, {{2}, {0}}, {{1}, {1}}, 1, 1, 0},
        {"ZeroClueAgainstARun", {"##", "#."}, {{2}, {0}}, {{1}, {1}}, 1, 1, 2},
        // One column holding runs of 3, 2, 1 from top to bottom against the clue 2 1.
        {"ThirdRunBeyondDepthTwo",
         {"#", "#", "#", ".", "#", "#", ".", "#"},
         {{2, 1}},
         {{1}, {1}, {1}, {0}, {1}, {1}, {0}, {1}},
         2,
         1,
         0},
        {"ThirdRunWithinDepthThree",
         {"#", "#", "#", ".", "#", "#", ".", "#"},
         {{2, 1}},
         {{1}, {1}, {1}, {0}, {1}, {1}, {0}, {1}},
         3,
         1,
         1},
        {"SwappedRunsInARow", {"#.###"}, {{1}, {0}, {1}, {1}, {1}}, {{3, 1}}, 1, 2, 2},
        {"SwappedRunsOnly", {"###.#"}, {{1}, {1}, {1}, {0}, {1}}, {{1, 3}}, 1, 2, 2},
        {"RunsAtTheTopAndLeftEdges", {"##.", "#.."}, {{2}, {1}, {0}}, {{2}, {1}}, 1, 1, 0},
        {"OnlyValueOneIsFilled", {"#3", "2#"}, {{1}, {1}}, {{1}, {1}}, 1, 1, 0},
        {"OnlyValueOneIsFilledMismatch", {"#3", "2#"}, {{2}, {2}}, {{2}, {2}}, 1, 1, 4},
    };
    for (const Case& c : cases) {
        Board board = MakeBoard(c.picture, c.columns, c.rows, c.topDepth, c.leftDepth);
        EXPECT_EQ(CheckSolution(board), c.mismatches) << c.name;
    }
}

TEST(SolutionCheck, RepeatedChecksAgreeAndForgetEarlierRuns) {
    Board board = MakeBoard({"##.##", "#.###", ".###.", "..#.."}, kHeartColumns, kHeartRows, 2, 2);
    for (int line = 1; line <= kClueLines; ++line) {
        board.ColumnRuns[line].fill(9);
        board.RowRuns[line].fill(9);
    }
    const int first = CheckSolution(board);
    const Board afterFirst = board;
    EXPECT_EQ(first, 4);  // column 2 reads 1, 1 for 3; row 2 reads 3, 1 for 5
    EXPECT_EQ(CheckSolution(board), first);
    EXPECT_EQ(board.ColumnRuns, afterFirst.ColumnRuns);
    EXPECT_EQ(board.RowRuns, afterFirst.RowRuns);
    EXPECT_EQ(board.ColumnRuns[6], ClueTable::value_type{});
    EXPECT_EQ(board.RowRuns[50], ClueTable::value_type{});
}

// The check writes only the run tables.
TEST(SolutionCheck, LeavesCellsAndCluesAlone) {
    Board board = MakeBoard(kHeart, kHeartColumns, kHeartRows, 2, 2);
    const Board before = board;
    CheckSolution(board);
    EXPECT_EQ(board.Cells, before.Cells);
    EXPECT_EQ(board.ColumnClues, before.ColumnClues);
    EXPECT_EQ(board.RowClues, before.RowClues);
    EXPECT_EQ((std::vector{board.GridWidth, board.GridHeight, board.TopDepth, board.LeftDepth}),
              (std::vector{5, 4, 2, 2}));
}

// A row of 50 cells and a column of 49 cells can each hold 25 runs; the table keeps the first 12
// from the grid's right (bottom) edge and the neighbouring lines stay empty.
TEST(SolutionCheck, RunsPastTheTwelfthAreDropped) {
    Board board;
    board.GridWidth = 50;
    board.GridHeight = 49;
    board.TopDepth = 12;
    board.LeftDepth = 12;
    for (int c = 2; c <= 50; c += 2) board.Cells[CellIndex(c, 1)] = csFilled;  // row 1: .#.# ...
    for (int r = 1; r <= 49; r += 2)
        board.Cells[CellIndex(50, r)] = csFilled;  // column 50: 25 runs
    board.Cells[CellIndex(49, 49)] = csFilled;     // makes the lowest run of row 49 two long
    ClueTable::value_type ones{};
    for (int k = 1; k <= 12; ++k) ones[k] = 1;

    const int mismatches = CheckSolution(board);

    EXPECT_EQ(board.RowRuns[1], ones);
    EXPECT_EQ(board.ColumnRuns[50], ones);
    EXPECT_EQ(board.RowRuns[2], ClueTable::value_type{});
    EXPECT_EQ(board.ColumnRuns[49][1], 1);
    EXPECT_EQ(board.RowRuns[49][1], 2);
    // Against all-zero clues every stored run position differs.
    int stored = 0;
    for (const ClueTable* table : {&board.ColumnRuns, &board.RowRuns})
        for (const auto& line : *table)
            for (auto value : line) stored += value != 0;
    EXPECT_EQ(mismatches, stored);
}

// A half-read board may hold dimensions and depths beyond the tables: the check stays inside them.
TEST(SolutionCheck, OversizedDimensionsAndDepthsAreLimitedToTheTables) {
    Board board;
    board.Cells.fill(csFilled);
    board.GridWidth = 80;
    board.GridHeight = 60;
    board.TopDepth = 40;
    board.LeftDepth = -3;
    // 50 columns of one run of 49 against empty clues; rows are compared nowhere.
    EXPECT_EQ(CheckSolution(board), 50);
    EXPECT_EQ(board.ColumnRuns[50][1], 49);
    EXPECT_EQ(board.RowRuns[49][1], 50);

    board.GridWidth = 0;
    board.GridHeight = 0;
    board.TopDepth = 12;
    EXPECT_EQ(CheckSolution(board), 0);
    EXPECT_EQ(board.ColumnRuns, ClueTable{});
}

}  // namespace
}  // namespace nonogram
