// The grid's heaviest moments on the largest board: the release of a rectangle over the whole
// 50 x 49 grid (every tile, miniature pixel and preview refresh), alone and with the painting
// that follows it, and a drag into a new cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "model/screen_layout.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "tests/support/fake_services.h"

namespace {

using namespace nonogram;

struct BigBoard {
    testing::IdleSound sound;
    testing::IdleHelp help;
    testing::CancelDialogs dialogs;
    testing::IdleReport report;
    TFormGlav form{GlavServices{&sound, &help, &dialogs, &report}, QSize(1024, 768)};

    BigBoard() {
        form.ShowFullScreen();
        BoardView& view = form.Display();
        ClearBoard(form.board);
        view.ClearGrid();
        form.board.GridWidth = 50;
        view.SizeGrid(GridAxis::Width, 50);
        form.board.GridHeight = 49;
        view.SizeGrid(GridAxis::Height, 49);
        view.ResetMiniature();
        view.RefreshPreview();
        view.PaintAllTiles();
        view.ClearClueFrame();
        form.board.TopDepth = 2;
        form.board.LeftDepth = 2;
        view.FillCornerBlock(2, 2);
        view.PlacePreview();
        view.RefreshPreview();
        view.LayoutBoard(50, 49, 2, 2, ClueFrameExtent(2, 49));
        view.DrawMajorLines();
        view.ShowBoard();
    }
};

// The grid image's pixel in the middle of grid column (or row) `cell`, from 1.
constexpr int Middle(int cell) { return CellOffset(cell) + CellPitch / 2; }

// Rectangles over the whole grid, left and right in turn; the painting that follows the release
// is timed with it when `withPaint` is set, and left out of the figure otherwise.
void ReleaseRectangles(benchmark::State& state, bool withPaint) {
    BigBoard board;
    TFormGlav& form = board.form;
    bool left = true;
    for (auto _ : state) {
        state.PauseTiming();
        form.ImageListMouseDown(MouseButton::Left, 1, 1);
        form.ImageListMouseMove(Middle(50), Middle(49));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.ImageListMouseUp(left ? MouseButton::Left : MouseButton::Right, Middle(50),
                              Middle(49));
        if (!withPaint) state.PauseTiming();
        QCoreApplication::processEvents();
        if (!withPaint) state.ResumeTiming();
        left = !left;
    }
}

void RectangleReleaseOverTheWholeGrid(benchmark::State& state) { ReleaseRectangles(state, false); }
BENCHMARK(RectangleReleaseOverTheWholeGrid)->Unit(benchmark::kMillisecond);

// The same release with the painting of the window that follows it: what the player waits for.
void RectangleReleaseAndPaint(benchmark::State& state) { ReleaseRectangles(state, true); }
BENCHMARK(RectangleReleaseAndPaint)->Unit(benchmark::kMillisecond);

void DragIntoANewCell(benchmark::State& state) {
    BigBoard board;
    TFormGlav& form = board.form;
    form.ImageListMouseDown(MouseButton::Left, 1, 1);
    int column = 1;
    for (auto _ : state) {
        column = column % 49 + 1;
        form.ImageListMouseMove(Middle(column + 1), Middle(41));
    }
    form.ImageListMouseUp(MouseButton::Middle, 1, 1);
}
BENCHMARK(DragIntoANewCell)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
