/*
 * Sizes the grid image and lays the board out in the window. The free layout function places the
 * frame and grid first. The viewport then takes the resulting geometry and decides whether they
 * can stay there or must be moved, masked and scrolled.
 */
#include "display/board_display.h"

#include "model/screen_layout.h"

namespace nonogram {

void BoardDisplay::SizeGrid(GridAxis axis, std::int32_t cells) {
    ImageControl& grid = *controls_.Grid;
    const int pixels = GridExtent(cells);
    if (axis == GridAxis::Width) {
        grid.resize(pixels, grid.height());
    } else {
        grid.resize(grid.width(), pixels);
    }
    // The grid image starts at 800 x 600, less than the 736 pixel rows of a 49-row grid: its
    // surface must still cover every cell.
    grid.ExtendSurfaceToControl();
}

void BoardDisplay::LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight,
                               std::int32_t topDepth, std::int32_t leftDepth, std::int32_t bottom) {
    QWidget& window = *controls_.Window;
    nonogram::LayoutBoard(*controls_.Frame, *controls_.Grid, window.size(), TileSheet(), gridWidth,
                          gridHeight, topDepth, leftDepth, bottom);
    const QSize preview = PreviewSize(gridWidth, gridHeight);
    // Must follow the layout call, since it reads the frame's new geometry. The preview's
    // rectangle is computed, not read from its control, so it does not depend on PlacePreview
    // having run.
    viewport_.Place(
        {.Window = window.size(),
         .Frame = controls_.Frame->geometry(),
         .GridOffset = QPoint(FrameGridOffset(leftDepth), FrameGridOffset(topDepth)),
         .Preview = QRect(PreviewPlace(preview, window.width(), controls_.ExitButton->y(),
                                       controls_.AboutButton->y()),
                          preview),
         .Indicator = controls_.Indicator->geometry()});
}

}  // namespace nonogram
