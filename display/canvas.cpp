#include "display/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace nonogram {
namespace {

Box Clip(const Box& box, int width, int height) {
    return Box{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, width),
               std::min(box.Bottom, height)};
}

bool IsEmpty(const Box& box) { return box.Left >= box.Right || box.Top >= box.Bottom; }

QRgb* Row(QImage& surface, int y) { return reinterpret_cast<QRgb*>(surface.scanLine(y)); }

void Plot(QImage& surface, int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < surface.width() && y < surface.height())
        Row(surface, y)[x] = colour;
}

// Source pixel sampled by destination pixel d of an axis scaled from `from` to `to` pixels.
int Sample(int d, int from, int to) {
    return static_cast<int>((2 * static_cast<long long>(d) + 1) * from /
                            (2 * static_cast<long long>(to)));
}

// A 1:1 copy: destination (x, y) takes source (x + dx, y + dy); pixels outside the source stay.
void CopyUnscaled(QImage& surface, const Box& clipped, const QImage& source, int dx, int dy) {
    const Box inside =
        Clip({clipped.Left + dx, clipped.Top + dy, clipped.Right + dx, clipped.Bottom + dy},
             source.width(), source.height());
    if (IsEmpty(inside)) return;
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = surface.bytesPerLine();
    const uchar* from = source.constBits() + inStride * inside.Top;
    uchar* to = surface.bits() + outStride * (inside.Top - dy);
    for (int sy = inside.Top; sy < inside.Bottom; ++sy, from += inStride, to += outStride) {
        const QRgb* in = reinterpret_cast<const QRgb*>(from) + inside.Left;
        QRgb* out = reinterpret_cast<QRgb*>(to) + (inside.Left - dx);
        for (int i = 0; i < inside.Width(); ++i) out[i] = in[i] | 0xFF000000u;
    }
}

// Writes each of `count` source pixels as four destination pixels, sixteen bytes at a time.
void ExpandFourfold(QRgb* out, const QRgb* in, int count, QRgb opaque) {
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = in[i] | opaque;
        const QRgb quad[4] = {pixel, pixel, pixel, pixel};
        std::memcpy(out + 4 * i, quad, sizeof quad);
    }
}

// The destination columns that survive the clipping, as runs that repeat one source column.
struct ColumnRun {
    int Offset;  // from the clipped left edge
    int Length;
    int Source;  // source column, -1 outside the source
};

// Fills `runs` with the columns of `clipped` (part of `target`, which samples `from`). Returns
// whether every column samples a pixel inside the source.
bool SampleColumns(const Box& clipped, const Box& target, const Box& from, int sourceWidth,
                   std::vector<ColumnRun>& runs) {
    runs.clear();
    bool allInside = true;
    for (int x = clipped.Left; x < clipped.Right; ++x) {
        int sx = from.Left + Sample(x - target.Left, from.Width(), target.Width());
        if (sx < 0 || sx >= sourceWidth) {
            sx = -1;
            allInside = false;
        }
        if (!runs.empty() && runs.back().Source == sx) {
            ++runs.back().Length;
        } else {
            runs.push_back({x - clipped.Left, 1, sx});
        }
    }
    return allInside;
}

// The source itself when its rows are already 32-bit pixels, otherwise its copy in `converted`.
const QImage& TrueColour(const QImage& source, QImage& converted) {
    if (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
        return source;
    converted = source.convertToFormat(QImage::Format_RGB32);
    return converted;
}

}  // namespace

void FillBox(QImage& surface, const Box& box, QRgb colour) {
    const Box clipped = Clip(box, surface.width(), surface.height());
    if (IsEmpty(clipped)) return;
    // One look-up of the pixels for the whole box: a vertical line is a column of single stores.
    const qsizetype stride = surface.bytesPerLine();
    uchar* row = surface.bits() + stride * clipped.Top;
    for (int y = clipped.Top; y < clipped.Bottom; ++y, row += stride) {
        QRgb* pixels = reinterpret_cast<QRgb*>(row);
        std::fill(pixels + clipped.Left, pixels + clipped.Right, colour);
    }
}

void DrawLine(QImage& surface, int x1, int y1, int x2, int y2, QRgb colour) {
    if (y1 == y2) {
        FillBox(surface, x1 <= x2 ? Box{x1, y1, x2, y1 + 1} : Box{x2 + 1, y1, x1 + 1, y1 + 1},
                colour);
        return;
    }
    if (x1 == x2) {
        FillBox(surface, y1 <= y2 ? Box{x1, y1, x1 + 1, y2} : Box{x1, y2 + 1, x1 + 1, y1 + 1},
                colour);
        return;
    }
    // Bresenham, stopping before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        Plot(surface, x, y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void OutlineBox(QImage& surface, const Box& box, QRgb colour) {
    if (IsEmpty(box)) return;
    FillBox(surface, {box.Left, box.Top, box.Right, box.Top + 1}, colour);
    FillBox(surface, {box.Left, box.Bottom - 1, box.Right, box.Bottom}, colour);
    FillBox(surface, {box.Left, box.Top, box.Left + 1, box.Bottom}, colour);
    FillBox(surface, {box.Right - 1, box.Top, box.Right, box.Bottom}, colour);
}

void StretchCopy(QImage& surface, const Box& target, const QImage& source, const Box& from) {
    if (IsEmpty(target) || IsEmpty(from)) return;
    const Box clipped = Clip(target, surface.width(), surface.height());
    if (IsEmpty(clipped)) return;
    QImage converted;
    const QImage& src = TrueColour(source, converted);
    const int width = target.Width();
    const int height = target.Height();
    if (width == from.Width() && height == from.Height()) {
        CopyUnscaled(surface, clipped, src, from.Left - target.Left, from.Top - target.Top);
        return;
    }
    thread_local std::vector<ColumnRun> runs;
    const bool allInside = SampleColumns(clipped, target, from, src.width(), runs);
    const QRgb opaque = src.format() == QImage::Format_RGB32 ? 0u : 0xFF000000u;
    // The preview's case: every source column becomes four whole destination columns.
    const bool fourfold = allInside && width == 4 * from.Width() && clipped.Left == target.Left &&
                          clipped.Right == target.Right;
    uchar* const bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    int previousSource = -1;
    const QRgb* previousRow = nullptr;
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
        const int sy = from.Top + Sample(y - target.Top, from.Height(), height);
        if (sy < 0 || sy >= src.height()) continue;
        QRgb* out = reinterpret_cast<QRgb*>(bits + stride * y) + clipped.Left;
        if (sy == previousSource && previousRow != nullptr && allInside) {
            std::memcpy(out, previousRow, sizeof(QRgb) * static_cast<std::size_t>(clipped.Width()));
        } else {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            if (fourfold) {
                ExpandFourfold(out, in + from.Left, from.Width(), opaque);
            } else {
                for (const ColumnRun& run : runs) {
                    if (run.Source >= 0)
                        std::fill_n(out + run.Offset, run.Length, in[run.Source] | opaque);
                }
            }
        }
        previousSource = sy;
        previousRow = out;
    }
}

QImage NewSurface(int width, int height, QRgb colour) {
    QImage surface(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    surface.fill(colour);
    return surface;
}

}  // namespace nonogram
