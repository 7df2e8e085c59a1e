#include "display/miniature.h"

#include "display/canvas.h"
#include "display/clue_frame.h"
#include "model/board.h"

namespace nonogram {

QSize PreviewSize(int gridWidth, int gridHeight) { return QSize(4 * gridWidth + 4, 4 * gridHeight + 4); }

QPoint PreviewPlace(QSize preview, int windowWidth, int exitTop, int aboutTop) {
    const int left = RoundHalfEven((190 - preview.width()) / 2.0) + (windowWidth - 190);
    const int top = RoundHalfEven((aboutTop - exitTop + 40 - preview.height()) / 2.0) + exitTop;
    return QPoint(left, top);
}

void ResetMiniature(ImageControl& miniature, const QImage& blank, int gridWidth, int gridHeight) {
    miniature.resize(gridWidth, gridHeight);
    miniature.SetPicture(blank);
}

void PlacePreview(ImageControl& preview, int gridWidth, int gridHeight, int windowWidth, int exitTop,
                  int aboutTop) {
    const QSize size = PreviewSize(gridWidth, gridHeight);
    preview.resize(size);
    preview.move(PreviewPlace(size, windowWidth, exitTop, aboutTop));
    QImage& surface = preview.Draw();
    const Box whole{0, 0, size.width(), size.height()};
    FillBox(surface, whole, colours::kBlack);
    OutlineBox(surface, whole, colours::kWhite);
}

void SetMiniPixel(ImageControl& miniature, int column, int row, std::uint8_t state) {
    const QRgb colour = state == csFilled ? colours::kAqua : colours::kBlack;
    DrawLine(miniature.Draw(), column - 1, row - 1, column, row, colour);
}

void RefreshPreview(const ImageControl& miniature, ImageControl& preview) {
    const Box target{2, 2, preview.width() - 2, preview.height() - 2};
    QImage& surface = preview.Draw();
    if (!miniature.HasSurface()) return;
    StretchCopy(surface, target, miniature.Surface(), {0, 0, miniature.width(), miniature.height()});
}

}  // namespace nonogram
