// The miniature: one hidden pixel per cell, aqua where the cell is filled, and the preview that
// shows it four times enlarged inside a white outline, centred between the Exit and About buttons.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <vector>

#include "display/image_control.h"

namespace nonogram {

// The preview's size for a grid: 4 pixels a cell plus a two-pixel border each side.
QSize PreviewSize(int gridWidth, int gridHeight);
// Its place: centred in the button strip at the right of a window `windowWidth` wide (but never
// past the window's right edge), and between the top of the Exit button and the bottom of the
// About button.
QPoint PreviewPlace(QSize preview, int windowWidth, int exitTop, int aboutTop);

// Sizes the miniature to the grid and gives it a fresh copy of `blank`.
void ResetMiniature(ImageControl& miniature, const QImage& blank, int gridWidth, int gridHeight);
// Sizes and places the preview, then draws its white outline with black inside.
void PlacePreview(ImageControl& preview, int gridWidth, int gridHeight, int windowWidth,
                  int exitTop, int aboutTop);
// Aqua for a filled cell, black for any other state.
void SetMiniPixel(ImageControl& miniature, int column, int row, std::uint8_t state);
// Copies the miniature, stretched, into the preview inside its two-pixel border.
void RefreshPreview(const ImageControl& miniature, ImageControl& preview);

// The miniature pixels and preview refreshes of the board display, at a few pixels a change.
// After one whole stretched copy it notes the miniature pixels it sets, and the next refresh
// copies just their 4 x 4 blocks: the preview comes out as a whole copy would leave it. Any
// other drawing on either image, a change of size, or a copy that is not four times in both
// directions makes the next refresh a whole copy again.
class PreviewRefresher {
  public:
    void SetMiniPixel(ImageControl& miniature, int column, int row, std::uint8_t state);
    void Refresh(const ImageControl& miniature, ImageControl& preview);

  private:
    // Whether the preview still holds the last copy of `miniature`, but for the noted pixels.
    bool InStep(const ImageControl& miniature, const ImageControl& preview) const;
    void Forget() {
        inStep_ = false;
        changed_.clear();
    }

    bool inStep_ = false;
    const ImageControl* miniature_ = nullptr;
    const ImageControl* preview_ = nullptr;
    std::uint64_t miniatureRevision_ = 0;
    std::uint64_t previewRevision_ = 0;
    QSize miniatureSize_;
    QSize previewSize_;
    // Miniature pixels set since the last copy, within the part the preview shows.
    std::vector<QPoint> changed_;
};

}  // namespace nonogram
