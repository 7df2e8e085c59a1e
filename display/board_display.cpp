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

}  // namespace nonogram
