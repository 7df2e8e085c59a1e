/*
 * Keeps a picture of one pixel per cell and its enlarged preview in step. ResetMiniature and
 * PlacePreview set up the two images; cell changes then go through PreviewRefresher::SetMiniPixel,
 * and Refresh carries them to the preview. The refresher compares revisions and sizes with those
 * remembered from its last copy: while they match, it rewrites just the blocks of the noted
 * pixels, otherwise it stretches the whole miniature again. Drawing that goes round the refresher
 * raises a revision and so is noticed.
 */
#include "display/miniature.h"

#include <algorithm>

#include "display/canvas.h"
#include "display/clue_frame.h"
#include "display/game_look.h"
#include "model/board.h"
#include "model/screen_layout.h"

namespace nonogram {

QSize PreviewSize(int gridWidth, int gridHeight) {
    return QSize(PreviewExtent(gridWidth), PreviewExtent(gridHeight));
}

QPoint PreviewPlace(QSize preview, int windowWidth, int exitTop, int aboutTop) {
    // A preview wider than the strip (a grid of 47 columns or more) would reach past the window's
    // right edge when centred: it ends at the edge instead, whole.
    const int left = std::min(
        RoundHalfEven((kButtonStripWidth - preview.width()) / 2.0) + PlayAreaWidth(windowWidth),
        windowWidth - preview.width());
    const int aboutBottom = aboutTop + kImageButtonHeight;
    // With the Exit button's top at 100, the About button's bottom at 300 and a preview 84 high,
    // the gap is (200 - 84) / 2 = 58 and the top 158.
    const int top = RoundHalfEven((aboutBottom - exitTop - preview.height()) / 2.0) + exitTop;
    return QPoint(left, top);
}

void ResetMiniature(ImageControl& miniature, const QImage& blank, int gridWidth, int gridHeight) {
    miniature.resize(gridWidth, gridHeight);
    miniature.SetPicture(blank);
}

void PlacePreview(ImageControl& preview, int gridWidth, int gridHeight, int windowWidth,
                  int exitTop, int aboutTop) {
    const QSize size = PreviewSize(gridWidth, gridHeight);
    // The size must be set before Draw, which creates a missing surface at the control's current
    // size.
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

namespace {

// Past this many noted pixels a whole copy is no slower than the blocks, and the list stops.
constexpr std::size_t kMostNotedPixels = 512;

// Whether the refresh of `preview` from `miniature` is a copy at the preview's scale in both
// directions that stays inside both surfaces.
bool AtPreviewScale(const ImageControl& miniature, const ImageControl& preview) {
    const int columns = miniature.width();
    const int rows = miniature.height();
    const QImage& source = miniature.Surface();
    const QImage& target = preview.Surface();
    // Refresh reads the miniature's pixels directly as QRgb values, so a surface in another format
    // must keep to the stretched copy.
    const bool trueColour =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    return columns > 0 && rows > 0 && trueColour && columns <= source.width() &&
           rows <= source.height() && preview.width() == PreviewExtent(columns) &&
           preview.height() == PreviewExtent(rows) && preview.width() <= target.width() &&
           preview.height() <= target.height();
}

}  // namespace

void RefreshPreview(const ImageControl& miniature, ImageControl& preview) {
    const int border = kPreviewBorder;
    const Box target{border, border, preview.width() - border, preview.height() - border};
    QImage& surface = preview.Draw();
    if (!miniature.HasSurface()) return;
    StretchCopy(surface, target, miniature.Surface(),
                {0, 0, miniature.width(), miniature.height()});
}

void PreviewRefresher::SetMiniPixel(ImageControl& miniature, int column, int row,
                                    std::uint8_t state) {
    // This must be settled before the pixel is set, since drawing raises the miniature's revision
    // and the comparison would then fail.
    const bool noted = inStep_ && &miniature == miniature_ &&
                       miniature.Revision() == miniatureRevision_ &&
                       changed_.size() < kMostNotedPixels;
    nonogram::SetMiniPixel(miniature, column, row, state);
    // A list with a gap would leave old blocks in the preview, so it is dropped and the next
    // Refresh copies everything.
    if (!noted) {
        Forget();
        return;
    }
    miniatureRevision_ = miniature.Revision();
    const int x = column - 1;
    const int y = row - 1;
    // A pixel outside the shown part has no block in the preview; noting it would make Refresh
    // write outside the target area.
    if (x >= 0 && y >= 0 && x < miniatureSize_.width() && y < miniatureSize_.height()) {
        changed_.emplace_back(x, y);
    }
}

bool PreviewRefresher::InStep(const ImageControl& miniature, const ImageControl& preview) const {
    return inStep_ && &miniature == miniature_ && &preview == preview_ &&
           miniature.Revision() == miniatureRevision_ && preview.Revision() == previewRevision_ &&
           miniature.size() == miniatureSize_ && preview.size() == previewSize_;
}

void PreviewRefresher::Refresh(const ImageControl& miniature, ImageControl& preview) {
    if (!InStep(miniature, preview)) {
        nonogram::RefreshPreview(miniature, preview);
        Forget();
        if (!AtPreviewScale(miniature, preview)) return;
        inStep_ = true;
        miniature_ = &miniature;
        preview_ = &preview;
        miniatureRevision_ = miniature.Revision();
        // Read after the copy, whose own Draw raised the preview's revision.
        previewRevision_ = preview.Revision();
        miniatureSize_ = miniature.size();
        previewSize_ = preview.size();
        return;
    }
    QImage& target = preview.Draw();
    const QImage& source = miniature.Surface();
    // As the whole copy does: a pixel of a surface without alpha is taken as it stands.
    const QRgb opaque = source.format() == QImage::Format_RGB32 ? 0u : 0xFF000000u;
    const qsizetype stride = target.bytesPerLine();
    uchar* const bits = target.bits();
    // A pixel noted twice does no harm: both passes copy its present colour.
    for (const QPoint& pixel : changed_) {
        const QRgb colour =
            reinterpret_cast<const QRgb*>(source.constScanLine(pixel.y()))[pixel.x()] | opaque;
        // Pixel (3, 1) fills rows 2 + 4 * 1 = 6 to 9 and columns 2 + 4 * 3 = 14 to 17.
        uchar* line = bits + stride * (kPreviewBorder + kPreviewScale * pixel.y());
        for (int i = 0; i < kPreviewScale; ++i, line += stride) {
            QRgb* block =
                reinterpret_cast<QRgb*>(line) + kPreviewBorder + kPreviewScale * pixel.x();
            std::fill(block, block + kPreviewScale, colour);
        }
    }
    changed_.clear();
    // Takes in the rise from this method's own Draw; otherwise the next call would take it for
    // other drawing and copy everything.
    previewRevision_ = preview.Revision();
}

}  // namespace nonogram
