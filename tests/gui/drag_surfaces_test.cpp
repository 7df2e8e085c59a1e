// The board display's quick paths for drags, releases and loads against a plain per-cell path:
// one tile, one miniature pixel and one whole stretched preview copy per changed cell, and grid
// lines drawn one line after the other. Random puzzles and saved games of random sizes take
// random clicks and drags with every button; after every handler, and when the window has been
// painted, each surface must hold exactly the pixels of the plain path.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/clue_frame.h"
#include "display/game_look.h"
#include "display/grid_view.h"
#include "display/miniature.h"
#include "display/sprites.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "rules/marking.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

// Lines every `step` pixels, one DrawLine each: the vertical ones first, then the horizontal.
void LinesOneByOne(QImage& surface, int width, int height, int columnsTo, int rowsTo, int step,
                   QRgb colour) {
    // The upper limits are included, so the closing line is drawn too: 50 columns give columnsTo =
    // 750 and 51 vertical lines, at 0, 15, up to 750.
    for (int x = 0; x <= columnsTo; x += step) DrawLine(surface, x, 0, x, height, colour);
    for (int y = 0; y <= rowsTo; y += step) DrawLine(surface, 0, y, width, y, colour);
}

// Teal goes first and navy over it, because every fifth cell line (75 = 5 x 15) is also a guide
// line; in the other order the guide lines would turn teal. Teal stops at the grid's last line,
// while navy goes on to the edge of the control, which matters when the control is larger than its
// grid.
void PlainGridLines(ImageControl& grid, int gridWidth, int gridHeight) {
    QImage& surface = grid.Draw();
    const int w = grid.width();
    const int h = grid.height();
    LinesOneByOne(surface, w, h, 15 * gridWidth, 15 * gridHeight, 15, colours::kTeal);
    LinesOneByOne(surface, w, h, w, h, 75, colours::kNavy);
}

void PlainMajorLines(ImageControl& grid) {
    const int w = grid.width();
    const int h = grid.height();
    LinesOneByOne(grid.Draw(), w, h, w, h, 75, colours::kNavy);
}

// The main window's board controls in a window of their own, drawn cell by cell: the loaders'
// hand-offs and the three grid handlers as the game did them before any shortcut.
class PlainPath final : public BoardView {
  public:
    // Takes over the sizes and the pictures the form's controls have at this moment, so the form
    // must be in a settled state. From then on both sides stay alike only if each load and each
    // mouse event is given to both.
    explicit PlainPath(const TFormGlav& form)
        : tiles_(TileSheet()),
          blank_(BlankCanvas()),
          frame_(&window_, form.Imageform->width(), form.Imageform->height()),
          grid_(&window_, form.ImageList->width(), form.ImageList->height()),
          miniature_(&window_, form.ImageP1->width(), form.ImageP1->height()),
          preview_(&window_, form.ImageP2->width(), form.ImageP2->height()),
          indicator_(&window_, form.Image4->width(), form.Image4->height()) {
        window_.resize(form.size());
        // The preview is placed relative to these two buttons, which have no counterpart in this
        // window, so their tops are noted once.
        exitTop_ = form.ImageExit->y();
        aboutTop_ = form.ImageAvtor->y();
        const std::pair<const ImageControl*, ImageControl*> pairs[] = {
            {form.Imageform, &frame_}, {form.ImageList, &grid_},   {form.ImageP1, &miniature_},
            {form.ImageP2, &preview_}, {form.Image4, &indicator_},
        };
        for (const auto& [from, to] : pairs) {
            // A control without a surface is left without one here too, and the comparison counts
            // two missing surfaces as equal.
            if (from->HasSurface()) to->SetPicture(from->Surface());
        }
    }

    // The plain side has its own board and drag state, so a rule that goes wrong in the form's
    // handlers cannot carry its result over. The loaders are given this board together with this
    // object as the view.
    Board board;
    DragState drag;

    // The surfaces side by side with the main window's, by name.
    struct Pair {
        const char* Name;
        const ImageControl* Fast;
        const ImageControl* Plain;
    };
    std::vector<Pair> Pairs(const TFormGlav& form) const {
        return {{"grid", form.ImageList, &grid_},
                {"miniature", form.ImageP1, &miniature_},
                {"preview", form.ImageP2, &preview_},
                {"indicator", form.Image4, &indicator_},
                {"clue frame", form.Imageform, &frame_}};
    }

    // No button is asked for, because only the release decides what is marked. The outline goes on
    // top of what is already drawn; the next move or release redraws the lines.
    void MouseDown(int x, int y) {
        const Selection anchor = GridPress(drag, board, x, y);
        OutlineCells(grid_, anchor.LeftCol, anchor.TopRow, anchor.RightCol, anchor.BottomRow);
    }

    void MouseMove(int x, int y) {
        const std::optional<Selection> selection = GridDrag(drag, board, x, y);
        // Without a selection nothing is drawn, neither the lines nor the indicator.
        if (!selection) return;
        // The lines are redrawn before the new outline, since drawn afterwards they would cover
        // the outline wherever the two share pixels.
        PlainGridLines(grid_, board.GridWidth, board.GridHeight);
        OutlineCells(grid_, selection->LeftCol, selection->TopRow, selection->RightCol,
                     selection->BottomRow);
        nonogram::ShowSelectionSize(indicator_, blank_, selection->SpanCols, selection->SpanRows);
    }

    void MouseUp(MouseButton button, int x, int y) {
        // A release without a drag leaves every surface alone, the indicator included.
        if (!drag.Dragging) return;
        const ReleaseResult release = GridRelease(drag, board, button, x, y);
        for (const CellChange& change : release.Changes) {
            nonogram::PaintCellTile(grid_, tiles_, change.Column, change.Row, change.State);
            nonogram::SetMiniPixel(miniature_, change.Column, change.Row, change.State);
            // The whole copy after each single change is the slow work that the quick path saves;
            // only the copy after the last change shows in the end. A release that changes no cell
            // makes no copy, but still redraws the lines and blanks the indicator.
            nonogram::RefreshPreview(miniature_, preview_);
        }
        PlainGridLines(grid_, board.GridWidth, board.GridHeight);
        nonogram::BlankIndicator(indicator_, blank_);
    }

    void ClearGrid() override { nonogram::ClearGrid(grid_); }
    void SizeGrid(GridAxis axis, std::int32_t cells) override {
        // A cell takes 15 pixels and the closing line one more, so 50 cells give 751 and 49 give
        // 736. The loader sets one axis at a time, and the other keeps its size.
        const int pixels = 15 * cells + 1;
        if (axis == GridAxis::Width) {
            grid_.resize(pixels, grid_.height());
        } else {
            grid_.resize(grid_.width(), pixels);
        }
        // Comes after the resize, because it works from the control's new size.
        grid_.ExtendSurfaceToControl();
    }
    // The size is read from `board` and not passed in, so the loader must have stored the grid's
    // width and height there before it makes this call. The same holds for placing the preview.
    void ResetMiniature() override {
        nonogram::ResetMiniature(miniature_, blank_, board.GridWidth, board.GridHeight);
    }
    void RefreshPreview() override { nonogram::RefreshPreview(miniature_, preview_); }
    void PlacePreview() override {
        nonogram::PlacePreview(preview_, board.GridWidth, board.GridHeight, window_.width(),
                               exitTop_, aboutTop_);
    }
    void PaintAllTiles() override { nonogram::PaintAllTiles(grid_, tiles_, board); }
    void ClearClueFrame() override { nonogram::ClearClueFrame(frame_); }
    void FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) override {
        nonogram::FillCornerBlock(frame_, tiles_, topDepth, leftDepth);
    }
    void DrawColumnClue(std::int32_t column, std::int32_t position,
                        std::optional<std::int32_t> clue) override {
        nonogram::DrawColumnClue(frame_, tiles_, board.TopDepth, board.LeftDepth, column, position,
                                 clue);
    }
    void DrawRowClue(std::int32_t row, std::int32_t position,
                     std::optional<std::int32_t> clue) override {
        nonogram::DrawRowClue(frame_, tiles_, board.TopDepth, board.LeftDepth, row, position, clue);
    }
    void LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight, std::int32_t topDepth,
                     std::int32_t leftDepth, std::int32_t bottom) override {
        // The window was given the form's size in the constructor and does not follow it later, so
        // the form must not be resized during a test.
        nonogram::LayoutBoard(frame_, grid_, window_.size(), tiles_, gridWidth, gridHeight,
                              topDepth, leftDepth, bottom);
    }
    void DrawMajorLines() override { PlainMajorLines(grid_); }
    // Nothing to do: this window is never shown, and its surfaces are read directly.
    void ShowBoard() override {}
    void PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        nonogram::PaintCellTile(grid_, tiles_, column, row, state);
    }
    void SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        nonogram::SetMiniPixel(miniature_, column, row, state);
    }

  private:
    QImage tiles_;
    QImage blank_;
    // Declared before the controls that are built on it, and so destroyed after them. The other
    // way round, the window would delete its child widgets, which are members here and not heap
    // objects.
    QWidget window_;
    int exitTop_ = 0;
    int aboutTop_ = 0;
    ImageControl frame_;
    ImageControl grid_;
    ImageControl miniature_;
    ImageControl preview_;
    ImageControl indicator_;
};

// The alpha byte is printed as well, so opaque black reads "#ff000000". Leading zeros are dropped.
std::string Hex(QRgb value) {
    std::ostringstream out;
    out << "#" << std::hex << value;
    return out.str();
}

// Empty when both pictures hold the same pixels, byte for byte; otherwise the first difference.
std::string PictureDifference(const QImage& fast, const QImage& plain) {
    // Two missing surfaces count as equal; one alone is a difference. The return here also keeps
    // null images away from the scan lines below.
    if (fast.isNull() || plain.isNull()) {
        return fast.isNull() == plain.isNull() ? "" : "only one of them has a surface";
    }
    if (fast.size() != plain.size()) return "surfaces of different sizes";
    if (fast.format() != plain.format()) return "surfaces of different formats";
    // The comparison reads 4 bytes a pixel, so it is meant for 32-bit formats. Only the pixels of
    // a row are compared, not what may pad the scan line: a width of 751 gives 3004 bytes.
    const std::size_t bytes = sizeof(QRgb) * static_cast<std::size_t>(fast.width());
    for (int y = 0; y < fast.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(fast.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        if (std::memcmp(a, b, bytes) == 0) continue;
        // The rows are known to differ, so the search stops inside the row and `a[x]` and `b[x]`
        // can be read.
        const int x = static_cast<int>(std::mismatch(a, a + fast.width(), b).first - a);
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(a[x]) +
               " instead of " + Hex(b[x]);
    }
    return "";
}

// Every surface that differs from the plain path's, with its first differing pixel.
std::string Differences(const TFormGlav& form, const PlainPath& plain) {
    std::string found;
    for (const PlainPath::Pair& pair : plain.Pairs(form)) {
        std::string difference;
        // The control's size is checked apart from its surface, because the two are independent: a
        // surface may stay larger than its control. The surfaces are then compared in full, also
        // where the control does not show them.
        if (pair.Fast->size() != pair.Plain->size()) {
            difference = "control of a different size";
        } else {
            difference = PictureDifference(pair.Fast->Surface(), pair.Plain->Surface());
        }
        if (!difference.empty()) found += std::string(pair.Name) + ": " + difference + "; ";
    }
    return found;
}

// What the window shows of the grid, the preview and the indicator once it has been painted,
// against the plain surfaces' shown parts.
std::string PaintedDifferences(const TFormGlav& form, const PlainPath& plain) {
    // Runs the pending events first, so that the window has handled the repaints the handlers
    // asked for.
    QCoreApplication::processEvents();
    std::string found;
    for (const PlainPath::Pair& pair : plain.Pairs(form)) {
        if (pair.Fast == form.ImageP1 || pair.Fast == form.Imageform) continue;  // hidden, keyed
        if (!pair.Fast->isVisible() || !pair.Plain->HasSurface()) continue;
        // `grab` is not a const method, hence the cast. Both sides are brought to the same format,
        // since differing formats would be reported as a difference.
        const QImage shown = const_cast<ImageControl*>(pair.Fast)->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
        const QImage& surface = pair.Plain->Surface();
        const QImage expected = surface.copy(0, 0, pair.Plain->width(), pair.Plain->height())
                                    .convertToFormat(QImage::Format_RGB32);
        // Whatever lies outside the surface is not the surface's to decide.
        const QRect covered = QRect(QPoint(0, 0), surface.size()) & shown.rect();
        const std::string difference =
            PictureDifference(shown.copy(covered), expected.copy(covered));
        if (!difference.empty())
            found += std::string(pair.Name) + " as shown: " + difference + "; ";
    }
    return found;
}

// One engine feeds every choice of a run, so a seed repeats the whole sequence of sizes, clues and
// gestures. An extra draw anywhere shifts all the later ones and turns each seed into a different
// run.
class Dice {
  public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    // Both ends can come up.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    // A grid size: often one of the extremes.
    int Size(int most) {
        // About 15 in 100 sizes are forced to 1 and as many to the maximum, on top of the even
        // draw below, which can also hit them.
        if (Chance(0.3)) return Chance(0.5) ? 1 : most;
        return Between(1, most);
    }
    // A pixel along an axis of the grid image `pixels` long, now and then at or next to its ends.
    int Position(int pixels) {
        if (Chance(0.15)) {
            // For a one-cell grid of 16 pixels these are 0, 1, 14 and 15. The clamp matters for a
            // length of 1, where the list would hold 1 and -1.
            const int ends[] = {0, 1, pixels - 2, pixels - 1};
            return std::clamp(ends[Between(0, 3)], 0, pixels - 1);
        }
        return Between(0, pixels - 1);
    }
    MouseButton Button() {
        const int n = Between(0, 9);
        // Of ten values, 0 to 4 give the left button, 5 to 8 the right and 9 the middle one.
        return n < 5 ? MouseButton::Left : n < 9 ? MouseButton::Right : MouseButton::Middle;
    }

  private:
    std::mt19937 engine_;
};

// A puzzle text of the given size with random depths and clue lines no deeper than them.
std::string RandomPuzzle(Dice& dice, int width, int height) {
    const int top = dice.Between(1, 12);
    const int left = dice.Between(1, 12);
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line(std::to_string(width));
    line(std::to_string(height));
    line(std::to_string(top));
    line(std::to_string(left));
    const auto clues = [&](int lines, int depth, int longest) {
        for (int i = 0; i < lines; ++i) {
            // The "h" stands between two lists, so there is none before the first or after the
            // last.
            if (i > 0) line("h");
            // One line in five is without a run and holds the single clue 0.
            if (dice.Chance(0.2)) {
                line("0");
                continue;
            }
            const int count = dice.Between(1, depth);
            for (int k = 0; k < count; ++k) line(std::to_string(dice.Between(1, longest)));
        }
    };
    line("gorizontal");
    clues(width, top, height);
    line("vertical");
    clues(height, left, width);
    line("end");
    return text;
}

// A saved game over `puzzle`: one block of random states for every cell index, those past the
// grid included.
std::string RandomSavedGame(Dice& dice, const std::string& puzzle) {
    const double filled = dice.Between(0, 10) / 10.0;
    // The crossed share is taken from what the filled share leaves, and is rolled only when the
    // first roll fails. With filled 0.4 and a second draw of 5, crossed is 0.6 x 0.5 = 0.3, so
    // about 0.6 x 0.3 = 18 in 100 cells are crossed.
    const double crossed = (1.0 - filled) * dice.Between(0, 10) / 10.0;
    std::string text = puzzle;
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        const char* state = dice.Chance(filled) ? "1" : dice.Chance(crossed) ? "2" : "0";
        text += std::string(state) + "\r\n";
    }
    return text;
}

class DragSurfaces : public ::testing::TestWithParam<unsigned> {};

// Each seed makes three loads with fourteen gestures after each, and gives every event to the form
// and to the plain path with the same coordinates. Assertions stop at the first difference,
// because a wrong pixel would stay on the surfaces and show up again in the later comparisons.
TEST_P(DragSurfaces, EverySurfaceHoldsThePixelsOfThePlainPath) {
    ScratchDir scratch;
    const std::string folder = scratch.path().string() + "/";
    std::filesystem::create_directory(scratch.path() / "maps");
    std::filesystem::create_directory(scratch.path() / "saves");
    Dice dice(GetParam());

    Window window;
    window.Show();
    TFormGlav& form = *window.Form;
    // Built after the window is shown, so it starts from the surfaces of the running window. The
    // comparison right after it proves the common start, without which later differences would
    // mean nothing.
    PlainPath plain(form);
    std::string step = "at the start";
    ASSERT_EQ(Differences(form, plain), "") << step;

    // The loads follow each other in the same window, so a small grid can come after a large one
    // and anything left over on the surfaces is noticed.
    for (int load = 1; load <= 3; ++load) {
        const int width = dice.Size(50);
        const int height = dice.Size(49);
        const std::string puzzle = RandomPuzzle(dice, width, height);
        if (dice.Chance(0.6)) {
            // The default puzzle gets a size and clues of its own, drawn apart from the saved
            // game's. It is written before either side opens the saved game, so both find the same
            // files.
            WriteScrambled(DefaultPuzzlePath(folder),
                           RandomPuzzle(dice, dice.Size(50), dice.Size(49)));
            const std::string saved = folder + "saves/game.sav";
            WriteScrambled(saved, RandomSavedGame(dice, puzzle));
            // The same loader runs twice, each time with the board and the view of one side; the
            // two views are what differs.
            OpenSavedGame(saved, folder, form.board, form.Display());
            OpenSavedGame(saved, folder, plain.board, plain);
            step = "load " + std::to_string(load) + ", a saved game " + std::to_string(width) +
                   " x " + std::to_string(height);
        } else {
            const std::string map = folder + "maps/puzzle.jkr";
            WriteScrambled(map, puzzle);
            form.fileNames.OpenDialogNew = map;
            // The form loads through its button handler, which is given the name in `fileNames`,
            // while the plain side calls the loader directly.
            form.Button2Click();
            LoadPuzzle(map, plain.board, plain);
            step = "load " + std::to_string(load) + ", a puzzle " + std::to_string(width) + " x " +
                   std::to_string(height);
        }
        // The cells are compared before the pictures, so that a wrong board is reported as such
        // and not as a wrong pixel.
        ASSERT_EQ(form.board.Cells, plain.board.Cells) << step;
        ASSERT_EQ(Differences(form, plain), "") << step;
        ASSERT_EQ(PaintedDifferences(form, plain), "") << step;

        const int pixelsWide = 15 * width + 1;
        const int pixelsHigh = 15 * height + 1;
        for (int gesture = 1; gesture <= 14; ++gesture) {
            const std::string at = step + ", gesture " + std::to_string(gesture);
            // One gesture in ten is stray events (0), two are clicks (1 and 2) and seven are drags
            // (3 to 9).
            const int kind = dice.Between(0, 9);
            if (kind == 0) {  // pointer moves and a release with no press on the grid
                const MouseButton button = dice.Button();
                const int x = dice.Position(pixelsWide);
                form.ImageListMouseUp(button, x, 0);
                plain.MouseUp(button, x, 0);
                for (int i = 0; i < 3; ++i) {
                    const int x = dice.Position(pixelsWide);
                    const int y = dice.Position(pixelsHigh);
                    form.ImageListMouseMove(x, y);
                    plain.MouseMove(x, y);
                }
                ASSERT_EQ(Differences(form, plain), "") << at << ", stray events";
                continue;
            }
            int x = dice.Position(pixelsWide);
            int y = dice.Position(pixelsHigh);
            // The button of the press is drawn separately from that of the release, so the two
            // often differ. The plain side takes none here.
            form.ImageListMouseDown(dice.Button(), x, y);
            plain.MouseDown(x, y);
            ASSERT_EQ(Differences(form, plain), "") << at << ", press at " << x << ", " << y;
            // A click stays in its cell; a drag moves through a few cells, now and then pressing
            // anew on the way or coming back to the anchor.
            const int moves = kind < 3 ? 0 : dice.Between(1, 6);
            // Keeps the first press of the gesture: after a new press on the way, coming back
            // still means this point and not the newer one.
            const int anchorX = x;
            const int anchorY = y;
            for (int m = 0; m < moves; ++m) {
                if (dice.Chance(0.1)) {
                    x = anchorX;
                    y = anchorY;
                } else {
                    x = dice.Position(pixelsWide);
                    y = dice.Position(pixelsHigh);
                }
                // A second press with no release before it, which has to replace the drag in
                // progress in the same way on both sides.
                if (dice.Chance(0.05)) {
                    form.ImageListMouseDown(dice.Button(), x, y);
                    plain.MouseDown(x, y);
                } else {
                    form.ImageListMouseMove(x, y);
                    plain.MouseMove(x, y);
                }
                ASSERT_EQ(Differences(form, plain), "") << at << ", move to " << x << ", " << y;
            }
            // Mostly released where the pointer was last seen, now and then elsewhere.
            if (dice.Chance(0.2)) {
                x = dice.Position(pixelsWide);
                y = dice.Position(pixelsHigh);
            }
            const MouseButton button = dice.Button();
            form.ImageListMouseUp(button, x, y);
            plain.MouseUp(button, x, y);
            ASSERT_EQ(form.board.Cells, plain.board.Cells) << at;
            ASSERT_EQ(Differences(form, plain), "") << at << ", release at " << x << ", " << y;
            // Painting is checked only now and then, so the repaints of several gestures pile up
            // in between and are shown together. A stray gesture at number 5 or 10 has already
            // gone on to the next and skips this check.
            if (gesture % 5 == 0) {
                ASSERT_EQ(PaintedDifferences(form, plain), "") << at;
            }
        }
        ASSERT_EQ(PaintedDifferences(form, plain), "") << step << ", after the gestures";
    }
}

// The end of the range is not included, so the seeds are 1 to 24.
INSTANTIATE_TEST_SUITE_P(Seeds, DragSurfaces, ::testing::Range(1u, 25u));

// The whole-grid release of the largest board, both buttons, the one the quick path is for.
TEST(DragSurfaces, WholeGridRectanglesOfBothButtons) {
    Window window;
    window.Show();
    window.Load(50, 49, 3, 4);
    TFormGlav& form = *window.Form;
    // Created after the load, so it takes over the sizes and surfaces of the loaded board and
    // never runs a loader itself. The board is not part of that and has to be copied separately.
    PlainPath plain(form);
    plain.board = form.board;
    // The marks stay from one rectangle to the next, so the later ones are drawn over a filled or
    // crossed grid and not over an empty one.
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Left}) {
        // The first two drags join the first cell and the last, in both directions: 749 and 734
        // are the last pixels before the closing lines at 750 and 735. The third goes from column
        // 27, row 1 down and left to column 1, row 47, so its anchor is the top right corner.
        for (const auto& [from, to] :
             {std::pair{QPoint(1, 1), QPoint(749, 734)}, std::pair{QPoint(749, 734), QPoint(1, 1)},
              std::pair{QPoint(400, 10), QPoint(10, 700)}}) {
            form.ImageListMouseDown(button, from.x(), from.y());
            plain.MouseDown(from.x(), from.y());
            form.ImageListMouseMove(to.x(), to.y());
            plain.MouseMove(to.x(), to.y());
            form.ImageListMouseUp(button, to.x(), to.y());
            plain.MouseUp(button, to.x(), to.y());
            ASSERT_EQ(form.board.Cells, plain.board.Cells);
            ASSERT_EQ(Differences(form, plain), "");
        }
    }
    ASSERT_EQ(PaintedDifferences(form, plain), "");
}

// The row-by-row grid lines against the same lines drawn one by one, also where the image and
// its surface do not match the grid: a surface larger or smaller than the image, an image
// narrower or lower than the grid, a height on a guide line, no grid at all.
struct LinesCase {
    const char* Name;
    // The size of the picture in pixels, set apart from the size of the control below it, since
    // the two may differ either way. The grid is given in cells.
    QSize Surface;
    QSize Image;
    int GridWidth;
    int GridHeight;
};

class RowByRowLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(RowByRowLines, MatchLineByLine) {
    const LinesCase& c = GetParam();
    // Noise underneath, so that every pixel left alone shows.
    QImage noise(c.Surface, QImage::Format_RGB32);
    std::mt19937 engine(7);
    for (int y = 0; y < noise.height(); ++y) {
        // The top byte is kept at FF, the opaque alpha of a 32-bit RGB image, and the rest is
        // random.
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, 0xFF000000u | engine());
    }
    // The controls are made anew for each of the two kinds of lines, so the second starts from the
    // noise again and not from the lines of the first.
    for (const bool all : {true, false}) {
        ImageControl fast(nullptr, c.Image.width(), c.Image.height());
        ImageControl plain(nullptr, c.Image.width(), c.Image.height());
        fast.SetPicture(noise);
        plain.SetPicture(noise);
        if (all) {
            DrawGridLines(fast, c.GridWidth, c.GridHeight);
            PlainGridLines(plain, c.GridWidth, c.GridHeight);
        } else {
            DrawMajorLines(fast);
            PlainMajorLines(plain);
        }
        EXPECT_EQ(PictureDifference(fast.Surface(), plain.Surface()), "")
            << (all ? "all lines" : "guide lines");
    }
}

// In the case of the image larger than its grid, teal ends at x = 60 and y = 45, while navy is
// drawn at x = 0, 75 and 150 and at y = 0 and 75. In the case of the smaller image it is teal that
// goes past the control, up to x = 150 on a surface 200 wide, with lines only as long as the
// control.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RowByRowLines,
    ::testing::Values(LinesCase{"Largest", {751, 736}, {751, 736}, 50, 49},
                      LinesCase{"SurfaceKeptFromABigGrid", {800, 736}, {106, 91}, 7, 6},
                      LinesCase{"SurfaceSmallerThanTheImage", {800, 600}, {751, 736}, 50, 49},
                      LinesCase{"ImageBeforeAnyLoad", {800, 600}, {800, 600}, 7, 6},
                      LinesCase{"ImageSmallerThanItsGrid", {200, 200}, {61, 46}, 10, 9},
                      LinesCase{"ImageLargerThanItsGrid", {200, 200}, {151, 90}, 4, 3},
                      LinesCase{"OneCell", {30, 30}, {16, 16}, 1, 1},
                      LinesCase{"NoGrid", {30, 30}, {1, 1}, 0, 0},
                      LinesCase{"NothingToDrawOn", {1, 1}, {0, 0}, 3, 3}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.Name); });

// The preview kept up by the 4 x 4 blocks of the pixels set since the last copy, against whole
// copies, when something else than the refresher changes one of the two images in between.
struct RefreshCase {
    const char* Name;
    // Applied to the miniature and the preview of each side between two refreshes.
    std::function<void(ImageControl& miniature, ImageControl& preview)> Meddle;
    // Miniature pixels set through the refresher between two refreshes.
    int Pixels = 20;
};

class PreviewBlocks : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(PreviewBlocks, ComeOutAsAWholeCopy) {
    const int columns = 13;
    const int rows = 9;
    ImageControl fastMiniature(nullptr, columns, rows);
    ImageControl fastPreview(nullptr, 204, 204);
    ImageControl plainMiniature(nullptr, columns, rows);
    ImageControl plainPreview(nullptr, 204, 204);
    for (ImageControl* miniature : {&fastMiniature, &plainMiniature}) {
        miniature->SetPicture(BlankCanvas());
    }
    for (ImageControl* preview : {&fastPreview, &plainPreview}) {
        // The last three numbers stand in for the window's width and the tops of the two buttons,
        // in the order in which the plain path passes them.
        PlacePreview(*preview, columns, rows, 1024, 260, 648);
    }
    // Lives through all the rounds, because it has to remember which pixels were set since its
    // last refresh.
    PreviewRefresher refresher;
    std::mt19937 engine(3);
    // The values are drawn once by the caller and handed to both sides, so the order in which the
    // compiler evaluates the arguments cannot make the two differ.
    const auto set = [&](int column, int row, std::uint8_t state) {
        refresher.SetMiniPixel(fastMiniature, column, row, state);
        SetMiniPixel(plainMiniature, column, row, state);
    };
    const auto refresh = [&] {
        refresher.Refresh(fastMiniature, fastPreview);
        RefreshPreview(plainMiniature, plainPreview);
    };
    // Gives both previews a full copy before the first pixel is set.
    refresh();
    for (int round = 0; round < 6; ++round) {
        // Columns run from 0 to 14 and rows from 0 to 10 for a grid of 13 x 9 counted from 1, so
        // some pixels fall just outside it on each side and must do no harm.
        for (int i = 0; i < GetParam().Pixels; ++i) {
            set(static_cast<int>(engine() % (columns + 2)), static_cast<int>(engine() % (rows + 2)),
                static_cast<std::uint8_t>(engine() % 3));
        }
        // Meddling happens in rounds 1, 3 and 5, after pixels were set and before the refresh, so
        // the refresher has blocks waiting when the image changes under it. The even rounds show
        // that it recovers and goes on correctly.
        if (round % 2 == 1) {
            GetParam().Meddle(fastMiniature, fastPreview);
            GetParam().Meddle(plainMiniature, plainPreview);
        }
        refresh();
        EXPECT_EQ(PictureDifference(fastPreview.Surface(), plainPreview.Surface()), "") << round;
        EXPECT_EQ(PictureDifference(fastMiniature.Surface(), plainMiniature.Surface()), "")
            << round;
    }
}

// The cases change an image by drawing on it, by replacing its picture or by resizing its control.
// The last one changes nothing from outside but sets 700 pixels a round, where only 15 x 11 = 165
// positions exist, so nearly the whole grid is touched and many pixels are set more than once.
INSTANTIATE_TEST_SUITE_P(
    Meddling, PreviewBlocks,
    ::testing::Values(
        RefreshCase{"Nothing", [](ImageControl&, ImageControl&) {}},
        RefreshCase{"DrawingOnThePreview",
                    [](ImageControl&, ImageControl& preview) {
                        FillBox(preview.Draw(), {0, 0, 30, 30}, colours::kRed);
                    }},
        RefreshCase{"DrawingOnTheMiniature",
                    [](ImageControl& miniature, ImageControl&) {
                        FillBox(miniature.Draw(), {2, 2, 6, 5}, colours::kAqua);
                    }},
        RefreshCase{"ANewMiniature",
                    [](ImageControl& miniature, ImageControl&) {
                        miniature.SetPicture(NewSurface(100, 100, colours::kAqua));
                    }},
        RefreshCase{"ASmallerMiniature",
                    [](ImageControl& miniature, ImageControl&) { miniature.resize(7, 9); }},
        RefreshCase{"ASmallerPreview",
                    [](ImageControl&, ImageControl& preview) { preview.resize(40, 40); }},
        RefreshCase{"BothResizedAlike",
                    [](ImageControl& miniature, ImageControl& preview) {
                        // The miniature shrinks from 13 x 9 to 5 x 4, while pixels are still set
                        // over the old range. In the later meddling rounds the sizes are already
                        // these, and the calls change nothing more.
                        miniature.resize(5, 4);
                        preview.resize(24, 20);
                    }},
        RefreshCase{"NothingButManyPixels", [](ImageControl&, ImageControl&) {}, 700}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace nonogram::testing
