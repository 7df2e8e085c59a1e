// Drawing primitives on a true-colour surface, with the exact pixel rules the game relies on:
// rectangles are left, top, right, bottom with right and bottom exclusive; a line leaves its end
// point out; a stretched copy is nearest-neighbour. Every primitive clips to the surface.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace nonogram {

// A rectangle as left, top, right, bottom; right and bottom exclusive.
struct Box {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const Box&, const Box&) = default;
};

inline QRect ToQRect(const Box& box) { return QRect(box.Left, box.Top, box.Width(), box.Height()); }

// Fills the rectangle exactly (clipped to the surface).
void FillBox(QImage& surface, const Box& box, QRgb colour);

// A one-pixel line from (x1, y1) towards (x2, y2); the end point itself is left out.
void DrawLine(QImage& surface, int x1, int y1, int x2, int y2, QRgb colour);

// The one-pixel outline of the rectangle: columns Left and Right - 1, rows Top and Bottom - 1.
void OutlineBox(QImage& surface, const Box& box, QRgb colour);

// Copies the source rectangle of `source` onto the target rectangle of `surface`, scaled to fit
// by nearest neighbour: rows and columns repeat when enlarging and are dropped when shrinking.
// Destination pixel d of an axis samples source pixel floor((d + 1/2) * source / target).
void StretchCopy(QImage& surface, const Box& target, const QImage& source, const Box& from);

// A fresh surface of the given size, every pixel `colour`.
QImage NewSurface(int width, int height, QRgb colour);

}  // namespace nonogram
