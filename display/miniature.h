// The miniature: one hidden pixel per cell, aqua where the cell is filled, and the preview that
// shows it four times enlarged inside a white outline, centred between the Exit and About buttons.
#pragma once

#include <cstdint>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "display/image_control.h"

namespace nonogram {

// The preview's size for a grid: 4 pixels a cell plus a two-pixel border each side.
QSize PreviewSize(int gridWidth, int gridHeight);
// Its place: centred in the 190-pixel strip at the right of a window `windowWidth` wide, and
// between the top of the Exit button and the bottom of the About button.
QPoint PreviewPlace(QSize preview, int windowWidth, int exitTop, int aboutTop);

// Sizes the miniature to the grid and gives it a fresh copy of `blank`.
void ResetMiniature(ImageControl& miniature, const QImage& blank, int gridWidth, int gridHeight);
// Sizes and places the preview, then draws its white outline with black inside.
void PlacePreview(ImageControl& preview, int gridWidth, int gridHeight, int windowWidth, int exitTop,
                  int aboutTop);
// Aqua for a filled cell, black for any other state.
void SetMiniPixel(ImageControl& miniature, int column, int row, std::uint8_t state);
// Copies the miniature, stretched, into the preview inside its two-pixel border.
void RefreshPreview(const ImageControl& miniature, ImageControl& preview);

}  // namespace nonogram
