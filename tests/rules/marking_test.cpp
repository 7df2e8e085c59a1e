/*
 * Plays mouse gestures on a board and checks which cells change, in which order, and which sound
 * is reported. A press sets the anchor, moves to another cell update the selection, and the
 * release, which alone names the button, writes the cells; the drag state carries the anchor and
 * spans between these calls. Most gestures are rows of a table run by one parameterised test,
 * while separate tests cover returned selections, clamping and boards with unusual sizes. Whole
 * cell arrays are compared, so a write outside the reported changes is caught too.
 */
#include "rules/marking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace nonogram {
namespace {

// A pixel well inside cell (column, row).
struct Point {
    int x;
    int y;
};
// Cells are 15 pixels wide and high and counted from 1, so In(3, 4) is pixel (37, 52), the middle
// of its cell.
constexpr Point In(int column, int row) { return {15 * (column - 1) + 7, 15 * (row - 1) + 7}; }

enum class Act { Press, Drag, Release };
struct Step {
    Act act;
    Point at;
    // Only a release reads the button; presses and drags keep the default, which has no effect on
    // them.
    MouseButton button = MouseButton::Left;
};
Step Press(Point p) { return {Act::Press, p}; }
Step Drag(Point p) { return {Act::Drag, p}; }
Step Release(MouseButton button, Point p) { return {Act::Release, p, button}; }

struct Mark {
    int column;
    int row;
    std::uint8_t state;
};

// The sizes are taken as given, so tests can build boards with zero, negative or oversized
// dimensions. Marks are written straight into the cells by index and are not checked against the
// size.
Board GridOf(int width, int height, const std::vector<Mark>& marks = {}) {
    Board board;
    board.GridWidth = width;
    board.GridHeight = height;
    for (const Mark& m : marks) board.Cells[CellIndex(m.column, m.row)] = m.state;
    return board;
}

// Runs the steps and returns what the last release reported.
ReleaseResult Play(DragState& drag, Board& board, const std::vector<Step>& steps) {
    // Steps without a release return this default result, with whatever values the type starts
    // with.
    ReleaseResult last;
    for (const Step& step : steps) {
        switch (step.act) {
            case Act::Press:
                GridPress(drag, board, step.at.x, step.at.y);
                break;
            case Act::Drag:
                GridDrag(drag, board, step.at.x, step.at.y);
                break;
            case Act::Release:
                last = GridRelease(drag, board, step.button, step.at.x, step.at.y);
                break;
        }
    }
    return last;
}

// One gesture on a 10 x 8 board: the cells marked beforehand, the steps, and what the release must
// report. The order of the changes counts: row by row from the top and left to right within a row,
// whichever way the drag went.
struct GestureCase {
    const char* name;
    std::vector<Mark> before;
    std::vector<Step> steps;
    std::vector<CellChange> changes;
    std::string sound;
};

constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto M = MouseButton::Middle;

// A click depends on the cell's state: left empties a filled cell and fills others, right empties
// a crossed cell and crosses others. A drag gives the whole block one state, and cells already in
// that state are still reported, as cell (3, 2) shows in the left drag along a row. The sound
// follows the result: one for filling, one for crossing and one for emptying.
const std::vector<GestureCase> kGestures = {
    {"LeftClickFillsEmpty",
     {},
     {Press(In(3, 4)), Release(L, In(3, 4))},
     {{3, 4, csFilled}},
     kSoundClick},
    {"LeftClickEmptiesFilled",
     {{3, 4, csFilled}},
     {Press(In(3, 4)), Release(L, In(3, 4))},
     {{3, 4, csEmpty}},
     kSoundCross},
    {"LeftClickFillsCrossed",
     {{3, 4, csCrossed}},
     {Press(In(3, 4)), Release(L, In(3, 4))},
     {{3, 4, csFilled}},
     kSoundClick},
    {"RightClickCrossesEmpty",
     {},
     {Press(In(1, 1)), Release(R, In(1, 1))},
     {{1, 1, csCrossed}},
     kSoundBack},
    {"RightClickCrossesFilled",
     {{1, 1, csFilled}},
     {Press(In(1, 1)), Release(R, In(1, 1))},
     {{1, 1, csCrossed}},
     kSoundBack},
    {"RightClickEmptiesCrossed",
     {{1, 1, csCrossed}},
     {Press(In(1, 1)), Release(R, In(1, 1))},
     {{1, 1, csEmpty}},
     kSoundCross},
    {"MovesInsideTheCellKeepAClick",
     {},
     {Press({30, 30}), Drag({31, 44}), Drag({44, 30}), Release(L, {44, 44})},
     {{3, 3, csFilled}},
     kSoundClick},
    {"LeavingAndReturningToTheAnchorToggles",
     {{5, 5, csFilled}},
     {Press(In(5, 5)), Drag(In(6, 5)), Drag(In(7, 7)), Drag(In(5, 5)), Release(L, In(5, 5))},
     {{5, 5, csEmpty}},
     kSoundCross},
    {"LeftDragAlongARowSetsAll",
     {{3, 2, csFilled}},
     {Press(In(2, 2)), Drag(In(3, 2)), Drag(In(4, 2)), Release(L, In(4, 2))},
     {{2, 2, csFilled}, {3, 2, csFilled}, {4, 2, csFilled}},
     kSoundClick},
    {"RightDragLeftwardCrossesFilled",
     {{2, 2, csFilled}, {3, 2, csFilled}, {4, 2, csFilled}},
     {Press(In(4, 2)), Drag(In(2, 2)), Release(R, In(2, 2))},
     {{2, 2, csCrossed}, {3, 2, csCrossed}, {4, 2, csCrossed}},
     kSoundBack},
    {"DragDownAColumn",
     {{6, 3, csCrossed}},
     {Press(In(6, 2)), Drag(In(6, 4)), Release(L, In(6, 4))},
     {{6, 2, csFilled}, {6, 3, csFilled}, {6, 4, csFilled}},
     kSoundClick},
    {"DragUpAColumn",
     {},
     {Press(In(6, 4)), Drag(In(6, 2)), Release(R, In(6, 2))},
     {{6, 2, csCrossed}, {6, 3, csCrossed}, {6, 4, csCrossed}},
     kSoundBack},
    {"DragRightDown",
     {},
     {Press(In(2, 3)), Drag(In(4, 4)), Release(L, In(4, 4))},
     {{2, 3, csFilled},
      {3, 3, csFilled},
      {4, 3, csFilled},
      {2, 4, csFilled},
      {3, 4, csFilled},
      {4, 4, csFilled}},
     kSoundClick},
    {"DragLeftUp",
     {},
     {Press(In(4, 4)), Drag(In(2, 3)), Release(L, In(2, 3))},
     {{2, 3, csFilled},
      {3, 3, csFilled},
      {4, 3, csFilled},
      {2, 4, csFilled},
      {3, 4, csFilled},
      {4, 4, csFilled}},
     kSoundClick},
    {"DragRightUp",
     {},
     {Press(In(2, 4)), Drag(In(3, 3)), Release(R, In(3, 3))},
     {{2, 3, csCrossed}, {3, 3, csCrossed}, {2, 4, csCrossed}, {3, 4, csCrossed}},
     kSoundBack},
    {"DragLeftDown",
     {},
     {Press(In(3, 3)), Drag(In(2, 4)), Release(R, In(2, 4))},
     {{2, 3, csCrossed}, {3, 3, csCrossed}, {2, 4, csCrossed}, {3, 4, csCrossed}},
     kSoundBack},
    {"MiddleClickChangesNothing",
     {{3, 3, csFilled}},
     {Press(In(3, 3)), Release(M, In(3, 3))},
     {},
     ""},
    {"MiddleDragChangesNothing",
     {},
     {Press(In(1, 1)), Drag(In(4, 4)), Release(M, In(4, 4))},
     {},
     ""},
    {"ReleaseWithoutPressDoesNothing", {}, {Release(L, In(2, 2))}, {}, ""},
    {"DragWithoutPressDoesNothing",
     {},
     {Drag(In(2, 2)), Drag(In(4, 4)), Release(L, In(4, 4))},
     {},
     ""},
    // The release uses the spans stored by the last move, not the release position.
    {"ReleaseBeyondTheLastMoveUsesStoredSpans",
     {},
     {Press(In(2, 2)), Drag(In(4, 2)), Release(L, In(7, 5))},
     {{2, 2, csFilled}, {3, 2, csFilled}, {4, 2, csFilled}},
     kSoundClick},
    // A release on the anchor after a wider selection: an empty rectangle, but the sound plays.
    {"ReleaseOnTheAnchorOfAWideSelection",
     {},
     {Press(In(3, 3)), Drag(In(5, 3)), Release(L, In(3, 3))},
     {},
     kSoundClick},
    // Same column as the anchor, release below it: the block goes right and down.
    {"ReleaseBelowTheAnchorGoesRight",
     {},
     {Press(In(3, 2)), Drag(In(4, 3)), Release(L, In(3, 3))},
     {{3, 2, csFilled}, {4, 2, csFilled}, {3, 3, csFilled}, {4, 3, csFilled}},
     kSoundClick},
    // Same row as the anchor, release left of it: the block goes left and up.
    {"ReleaseLeftOfTheAnchorGoesUp",
     {},
     {Press(In(4, 4)), Drag(In(3, 5)), Release(L, In(3, 4))},
     {{3, 3, csFilled}, {4, 3, csFilled}, {3, 4, csFilled}, {4, 4, csFilled}},
     kSoundClick},
    {"SecondPressStartsANewDrag",
     {},
     {Press(In(1, 1)), Drag(In(3, 1)), Press(In(5, 5)), Release(L, In(5, 5))},
     {{5, 5, csFilled}},
     kSoundClick},
    // The right and bottom border lines of a 10 x 8 grid belong to its last column and row.
    {"PressOnTheBorderLinesIsClamped",
     {},
     {Press({150, 120}), Release(L, {150, 120})},
     {{10, 8, csFilled}},
     kSoundClick},
    {"DragOutsideTheGridIsClamped",
     {},
     {Press(In(9, 7)), Drag({400, 900}), Release(R, {400, 900})},
     {{9, 7, csCrossed}, {10, 7, csCrossed}, {9, 8, csCrossed}, {10, 8, csCrossed}},
     kSoundBack},
    {"NegativePositionsAreClamped",
     {},
     {Press(In(2, 2)), Drag({-40, -3}), Release(L, {-40, -3})},
     {{1, 1, csFilled}, {2, 1, csFilled}, {1, 2, csFilled}, {2, 2, csFilled}},
     kSoundClick},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages; without it the struct would be shown as raw bytes.
void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.name; }

class Gesture : public ::testing::TestWithParam<GestureCase> {};

TEST_P(Gesture, ChangesCellsInOrderWithItsSound) {
    const GestureCase& c = GetParam();
    Board board = GridOf(10, 8, c.before);
    // The expected board is the starting board plus the listed changes, so cells outside the list
    // must keep their state.
    Board expected = board;
    for (const CellChange& change : c.changes)
        expected.Cells[CellIndex(change.Column, change.Row)] = change.State;
    // Each case starts with a fresh drag state, which is what gives the cases without a press
    // their meaning.
    DragState drag;

    ReleaseResult result = Play(drag, board, c.steps);

    EXPECT_EQ(result.Changes, c.changes);
    EXPECT_EQ(result.Sound, c.sound);
    EXPECT_FALSE(drag.Dragging);
    EXPECT_EQ(board.Cells, expected.Cells);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Marking, Gesture, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Marking, DragReportsTheSelectionOnlyWhenEnteringAnotherCell) {
    Board board = GridOf(10, 8);
    DragState drag;
    EXPECT_EQ(GridDrag(drag, board, 40, 40), std::nullopt) << "no drag under way";

    // Pixel 67 lies in column 67 / 15 + 1 = 5 and pixel 52 in row 52 / 15 + 1 = 4. The selection
    // lists first and last column, first and last row, then the number of columns and rows, so a
    // press alone gives a block of one by one.
    EXPECT_EQ(GridPress(drag, board, 67, 52), (Selection{5, 5, 4, 4, 1, 1}));
    // Pixel (61, 59) also falls in column 5 and row 4, so there is nothing new to report.
    EXPECT_EQ(GridDrag(drag, board, 61, 59), std::nullopt) << "same cell";

    struct Move {
        Point at;
        Selection selection;
    };
    // The order matters, as each move is compared with the cell the one before it reached. The
    // ends are sorted whichever side of the anchor the pointer is on: moving to column 2 gives
    // columns 2 to 5, which is a span of 4.
    const Move moves[] = {
        {In(8, 4), {5, 8, 4, 4, 4, 1}},  // three cells right
        {In(8, 2), {5, 8, 2, 4, 4, 3}},  // and two up
        {In(2, 6), {2, 5, 4, 6, 4, 3}},  // across the anchor to the lower left
        {In(5, 6), {5, 5, 4, 6, 1, 3}},  // back to the anchor's column
        {In(5, 4), {5, 5, 4, 4, 1, 1}},  // back to the anchor
    };
    for (const Move& move : moves)
        EXPECT_EQ(GridDrag(drag, board, move.at.x, move.at.y), move.selection);
    // Returning to the anchor moves the last cell back there, while the anchor itself stays put
    // through every move.
    EXPECT_EQ(drag.LastCol, 5);
    EXPECT_EQ(drag.LastRow, 4);
    EXPECT_EQ(drag.AnchorCol, 5);
    EXPECT_EQ(drag.AnchorRow, 4);
}

TEST(Marking, ReleaseKeepsAnchorLastCellAndSpans) {
    Board board = GridOf(10, 8);
    DragState drag;
    Play(drag, board, {Press(In(2, 3)), Drag(In(4, 6)), Release(L, In(4, 6))});
    EXPECT_FALSE(drag.Dragging);
    // Both ends count, so columns 2 to 4 span 3 and rows 3 to 6 span 4. The release ends the drag
    // but keeps these values.
    EXPECT_EQ((std::vector{drag.AnchorCol, drag.AnchorRow, drag.LastCol, drag.LastRow,
                           drag.SpanCols, drag.SpanRows}),
              (std::vector{2, 3, 4, 6, 3, 4}));
    EXPECT_EQ(GridDrag(drag, board, In(5, 5).x, In(5, 5).y), std::nullopt) << "the drag has ended";
    const Board afterFirst = board;
    // The spans of the finished drag are still stored, so it is the cleared dragging flag that
    // must keep a second release from writing the block again.
    ReleaseResult second = GridRelease(drag, board, L, In(4, 6).x, In(4, 6).y);
    EXPECT_TRUE(second.Changes.empty());
    EXPECT_EQ(second.Sound, "");
    EXPECT_EQ(board.Cells, afterFirst.Cells);
}

// Positions on the full-size grid and on boards whose dimensions lie outside the tables: the cell
// addressed never leaves 1..50 x 1..49.
TEST(Marking, CellAtStaysInsideTheGridAndTheTables) {
    struct Case {
        int width, height, x, y;
        GridCell cell;
    };
    // Pixel 735 on the tallest grid gives 735 / 15 + 1 = 50 and is pulled back to row 49.
    // Oversized dimensions are first cut to 50 x 49, and a dimension of zero or less gives column
    // or row 1, so the result can always be used as an index.
    const Case cases[] = {
        {50, 49, 750, 735, {50, 49}},  // border lines of the largest grid
        {50, 49, 749, 734, {50, 49}},       {50, 49, 0, 0, {1, 1}},
        {50, 49, 15, 15, {2, 2}},           {7, 5, 105, 75, {7, 5}},
        {7, 5, -1, -100, {1, 1}},           {7, 5, 100000, 100000, {7, 5}},
        {60, 70, 100000, 100000, {50, 49}},  // a half-read board with dimensions beyond the tables
        {0, 0, 200, 300, {1, 1}},           {-5, 3, 200, 300, {1, 3}},
    };
    for (const Case& c : cases) {
        Board board = GridOf(c.width, c.height);
        EXPECT_EQ(CellAt(board, c.x, c.y), c.cell)
            << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(Marking, BorderPressOnTheLargestGridWritesRow49NotRow50) {
    Board board = GridOf(50, 49);
    DragState drag;
    // Unclamped, this pixel would belong to column 51 and row 50.
    ReleaseResult result = Play(drag, board, {Press({750, 735}), Release(L, {750, 735})});
    ASSERT_EQ(result.Changes, (std::vector<CellChange>{{50, 49, csFilled}}));
    // The index is written as a number on purpose here: going through CellIndex would let a change
    // in its layout pass unnoticed.
    EXPECT_EQ(board.Cells[4950], csFilled);
    // Counting the marked cells over the whole array shows that the border press wrote to one
    // place only.
    int written = 0;
    for (auto cell : board.Cells) written += cell != csEmpty;
    EXPECT_EQ(written, 1);
}

TEST(Marking, BoardWithoutAGridIsNeverWritten) {
    // A grid missing both dimensions, only its columns or only its rows counts as no grid. CellAt
    // still answers with a cell for such sizes, so the gesture code itself has to refuse the
    // write.
    for (auto [width, height] : {std::pair{0, 0}, std::pair{0, 8}, std::pair{10, 0}}) {
        Board board = GridOf(width, height);
        DragState drag;
        // A click and a drag are tried in turn with the same drag state, so the first must not
        // leave a drag under way for the second.
        for (const auto& steps :
             {std::vector{Press(In(1, 1)), Release(L, In(1, 1))},
              std::vector{Press(In(1, 1)), Drag(In(5, 5)), Release(R, In(5, 5))}}) {
            ReleaseResult result = Play(drag, board, steps);
            EXPECT_TRUE(result.Changes.empty());
            EXPECT_EQ(result.Sound, "");
            EXPECT_FALSE(drag.Dragging);
        }
        EXPECT_EQ(board.Cells, Board{}.Cells) << width << "x" << height;
    }
}

// A drag begun on a larger grid and released after a smaller one was opened writes only the
// cells of the grid now shown.
TEST(Marking, ReleaseWritesOnlyCellsOfTheCurrentGrid) {
    Board large = GridOf(10, 8);
    DragState drag;
    // The drag covers columns 2 to 6 and rows 2 to 5, a block of 20 cells. On the 3 x 3 board only
    // columns 2 and 3 and rows 2 and 3 remain, so four cells are written and reported.
    GridPress(drag, large, In(2, 2).x, In(2, 2).y);
    GridDrag(drag, large, In(6, 5).x, In(6, 5).y);

    Board small = GridOf(3, 3);
    // The state still holds the spans measured on the larger board, so the limits must come from
    // the board passed to the release.
    ReleaseResult result = GridRelease(drag, small, L, In(6, 5).x, In(6, 5).y);

    EXPECT_EQ(result.Changes,
              (std::vector<CellChange>{
                  {2, 2, csFilled}, {3, 2, csFilled}, {2, 3, csFilled}, {3, 3, csFilled}}));
    EXPECT_EQ(result.Sound, kSoundClick);
    Board expected =
        GridOf(3, 3, {{2, 2, csFilled}, {3, 2, csFilled}, {2, 3, csFilled}, {3, 3, csFilled}});
    EXPECT_EQ(small.Cells, expected.Cells);
}

// Random gestures on boards of every shape, half-loaded ones included: whatever the positions, only
// cells of the grid change, and exactly the reported ones.
TEST(Marking, RandomGesturesWriteOnlyReportedGridCells) {
    // The engine's output is fixed by the seed, but the distribution's mapping and the order in
    // which arguments are evaluated are not, so the gestures can differ between compilers and
    // libraries.
    std::mt19937 random(20261222);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 2000; ++round) {
        // Sizes from -2 to 55 include empty, negative and oversized grids on either side of the 50
        // x 49 limit.
        Board board = GridOf(pick(-2, 55), pick(-2, 55));
        // Every cell starts with a random value, since an untouched board would hide a stray write
        // of the empty state.
        for (int i = 1; i <= kLastCellIndex; ++i)
            board.Cells[i] = static_cast<std::uint8_t>(pick(0, 3));
        DragState drag;
        // Pixels from -100 to 900 reach past all four edges, even on the largest grid of 750 x
        // 735.
        GridPress(drag, board, pick(-100, 900), pick(-100, 900));
        for (int moves = pick(0, 4); moves > 0; --moves)
            GridDrag(drag, board, pick(-100, 900), pick(-100, 900));
        // Copied after the press and the moves, so the comparison below covers what the release
        // writes and nothing earlier.
        const Board before = board;
        const auto button = static_cast<MouseButton>(pick(0, 2));
        ReleaseResult result = GridRelease(drag, board, button, pick(-100, 900), pick(-100, 900));

        Board expected = before;
        // A negative size becomes 0, and then any reported change fails the checks below, because
        // no column or row can be at least 1 and at most 0.
        const int width = std::clamp(board.GridWidth, 0, kMaxColumns);
        const int height = std::clamp(board.GridHeight, 0, kMaxRows);
        for (const CellChange& change : result.Changes) {
            // These checks end the test before an out-of-range cell could be turned into an index.
            ASSERT_GE(change.Column, 1);
            ASSERT_LE(change.Column, width);
            ASSERT_GE(change.Row, 1);
            ASSERT_LE(change.Row, height);
            expected.Cells[CellIndex(change.Column, change.Row)] = change.State;
        }
        ASSERT_EQ(board.Cells, expected.Cells) << "round " << round;
        if (button == MouseButton::Middle) {
            ASSERT_TRUE(result.Changes.empty());
        }
    }
}

}  // namespace
}  // namespace nonogram
