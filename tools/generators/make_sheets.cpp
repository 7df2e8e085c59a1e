// Draws the game's built-in pictures and writes them as PNG files:
//   make_sheets OUTDIR  ->  OUTDIR/tiles.png, buttons.png, blank.png, about.png
// Cell tiles, clue glyphs and the frame block are set pixel by pixel; the button captions use
// Liberation Serif; the about picture is painted with antialiasing.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "digit_font.h"

namespace {

using generators::DigitRows;

// These colours are shared by the tile, clue, frame and button drawing; a change here shows in
// several sheets at once, while colours used in one place are written there.
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kPaleFace(0xC9, 0xC6, 0xD7);
const QColor kVioletDark(0x6E, 0x67, 0x9B);
const QColor kLavender(0xB4, 0xA8, 0xFD);
const QColor kLavenderGrey(0xAF, 0xAC, 0xBB);
const QColor kRing(0x99, 0x8F, 0xD7);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);

// ---------------------------------------------------------------- pixel helpers

void Fill(QImage& image, int left, int top, int width, int height, const QColor& colour) {
    // The rectangle is half-open: 15 from x = 16 covers 16..30, and a zero width or height paints
    // nothing. There is no clipping here or in the line helpers, so callers must stay inside the
    // image.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) image.setPixelColor(x, y, colour);
}

// Both ends are included, unlike in Fill: x to x + 14 paints 15 pixels. VLine counts the same way.
void HLine(QImage& image, int x0, int x1, int y, const QColor& colour) {
    for (int x = x0; x <= x1; ++x) image.setPixelColor(x, y, colour);
}

void VLine(QImage& image, int x, int y0, int y1, const QColor& colour) {
    for (int y = y0; y <= y1; ++y) image.setPixelColor(x, y, colour);
}

// ---------------------------------------------------------------- cell tiles

// A square of `size` pixels from (left, top) edged in two colours: `lit` along its top and left
// sides, `shaded` along its bottom and right sides (which own the two corners they share).
void EdgeSquare(QImage& image, int left, int top, int size, const QColor& lit,
                const QColor& shaded) {
    const int right = left + size - 1, bottom = top + size - 1;
    // The shaded sides are drawn at full length and the lit ones stop one pixel short of them,
    // which leaves the top right and bottom left corners shaded.
    HLine(image, left, right, bottom, shaded);
    VLine(image, right, top, bottom, shaded);
    HLine(image, left, right - 1, top, lit);
    VLine(image, left, top, bottom - 1, lit);
}

// A 15 x 15 cell tile: its face, a one-pixel edge inside it and the teal top and left outline.
void DrawCellTile(QImage& image, int x, int y, const QColor& face, const QColor& lit,
                  const QColor& shaded) {
    // The layers go from back to front. The edge square takes tile pixels 1..14 and the outline
    // row 0 and column 0, so 12 x 12 pixels of face remain, at 2..13.
    Fill(image, x, y, 15, 15, face);
    EdgeSquare(image, x + 1, y + 1, 14, lit, shaded);
    HLine(image, x, x + 14, y, kTeal);
    VLine(image, x, y, y + 14, kTeal);
}

// The sunken light tile; (x, y) is the tile's top-left pixel.
void DrawEmptyTile(QImage& image, int x, int y) {
    // The dark colour goes in as `lit`, so the top and left edges are the darker ones, and that
    // makes the tile look sunken.
    DrawCellTile(image, x, y, kPaleFace, kVioletDark, kLavender);
}

// Here the lighter edge is at the top and left, the reverse of the empty tile, so the tile looks
// raised.
void DrawFilledTile(QImage& image, int x, int y) {
    DrawCellTile(image, x, y, QColor(0x56, 0x41, 0xD7), QColor(0x64, 0x4C, 0xFC),
                 QColor(0x44, 0x33, 0xAA));
}

void DrawCrossedTile(QImage& image, int x, int y) {
    DrawEmptyTile(image, x, y);
    // The red square at tile pixels x 5..8, y 6..9.
    Fill(image, x + 5, y + 6, 4, 4, QColor(0xDF, 0x00, 0x29));
    // The edge lies inside the 4 x 4 square, so only its middle 2 x 2 pixels keep the plain red.
    EdgeSquare(image, x + 5, y + 6, 4, QColor(0xFF, 0x43, 0x65), QColor(0x96, 0x00, 0x1B));
}

// ---------------------------------------------------------------- clue tiles

enum class ClueKind { Column, Row };

// Only ink pixels are written, so the tile's face shows through the paper. The width is taken from
// the rows themselves, which lets one loop serve both cuts.
void DrawDigit(QImage& image, int x, int y, const DigitRows& rows) {
    for (int row = 0; row < generators::kDigitHeight; ++row)
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col)
            if (rows[row][col] == '#') image.setPixelColor(x + col, y + row, kBlack);
}

// Numbers 1..9 in the wide cut, 10..50 as two narrow digits with a one-pixel gap; both centred
// on the tile, digits on rows 3..11.
void DrawNumber(QImage& image, int x, int y, int n) {
    const int top = y + 3;
    // A wide digit takes tile columns 5..10. A pair takes 2..6 and 8..12, clear of the two-pixel
    // rim of a column tile and of its line at column 14. The division gives two digits only up to
    // 99: 37 becomes 3 and 7.
    if (n < 10) {
        DrawDigit(image, x + 5, top, generators::WideDigit(n));
        return;
    }
    DrawDigit(image, x + 2, top, generators::NarrowDigit(n / 10));
    DrawDigit(image, x + 2 + generators::kNarrowDigitWidth + 1, top,
              generators::NarrowDigit(n % 10));
}

// A clue tile; number 0 gives the blank tile. Column tiles carry the violet rim on the left,
// row tiles on the top.
void DrawClueTile(QImage& image, int x, int y, ClueKind kind, int number) {
    Fill(image, x, y, 15, 15, kPaleFace);
    // The two kinds mirror each other across the tile's diagonal, so a change to one branch needs
    // its counterpart in the other with x and y exchanged. The lavender line starts after the two
    // rim pixels, and the grey line starts one pixel late to leave the shared corner lavender.
    if (kind == ClueKind::Column) {
        HLine(image, x + 2, x + 14, y, kLavender);
        VLine(image, x + 14, y + 1, y + 14, kLavenderGrey);
        VLine(image, x, y, y + 14, kRing);
        VLine(image, x + 1, y, y + 14, kVioletDark);
    } else {
        VLine(image, x, y + 2, y + 14, kLavender);
        HLine(image, x + 1, x + 14, y + 14, kLavenderGrey);
        HLine(image, x, x + 14, y, kRing);
        HLine(image, x, x + 14, y + 1, kVioletDark);
    }
    if (number > 0) DrawNumber(image, x, y, number);
}

// ---------------------------------------------------------------- frame block

// The glow's colour at a distance from the ring (0 = the ring itself).
QColor GlowAt(double distance) {
    struct Stop {
        double at;
        QColor colour;
    };
    static const std::array<Stop, 5> stops = {{
        {0.0, kRing},
        {1.0, QColor(0x8F, 0x85, 0xC9)},
        {4.0, QColor(0x5D, 0x57, 0x83)},
        {9.0, QColor(0x3C, 0x38, 0x54)},
        {18.0, kBlack},
    }};
    // Past the last stop the glow has faded out. Returning here leaves the loop only distances
    // below 18, for which it finds a stop.
    if (distance >= stops.back().at) return kBlack;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // The first stop not nearer than the distance ends the segment. For 2.5 that is the stop
        // at 4, so a is the stop at 1, t is 0.5, and red comes halfway between 143 and 93, at 118.
        if (distance > stops[i].at) continue;
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        const double t = (distance - a.at) / (b.at - a.at);
        auto mix = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
        return QColor(mix(a.colour.red(), b.colour.red()), mix(a.colour.green(), b.colour.green()),
                      mix(a.colour.blue(), b.colour.blue()));
    }
    return kBlack;
}

// The 60 x 60 block at (0, 96): a glow around the ring x 19..40, y 115..136 and the white
// square inside it. Along the edges the distance is straight across, so each edge piece repeats
// along its edge; in the corners it is measured to the ring's corner, which rounds the glow.
void DrawFrameBlock(QImage& image) {
    constexpr int kLeft = 0, kTop = 96;
    constexpr int kRingLeft = 19, kRingRight = 40, kRingTop = 115, kRingBottom = 136;
    for (int y = kTop; y < kTop + 60; ++y) {
        for (int x = kLeft; x < kLeft + 60; ++x) {
            // dx and dy count pixels outside the ring's span and are 0 within it. Beside the ring
            // one of them is 0, so the distance is straight; at (16, 111) they are 3 and 4, which
            // gives 5. The block reaches 19 pixels beyond the ring on each side, so its outermost
            // two pixels are black.
            const int dx = x < kRingLeft ? kRingLeft - x : (x > kRingRight ? x - kRingRight : 0);
            const int dy = y < kRingTop ? kRingTop - y : (y > kRingBottom ? y - kRingBottom : 0);
            image.setPixelColor(x, y, GlowAt(std::hypot(dx, dy)));
        }
    }
    // The loop gave the whole inside the ring's colour, as its distance is 0. The white square
    // covers all of it but a ring one pixel wide, so it must come last.
    Fill(image, 20, 116, 20, 20, kWhite);
}

QImage DrawTileSheet() {
    QImage image(256, 176, QImage::Format_RGB32);
    // The image's memory starts out undefined, so everything is painted first. Tiles are 15 pixels
    // on a pitch of 16, and this white stays as the line between them.
    image.fill(kWhite);
    Fill(image, 0, 48, 16, 48, kBlack);

    DrawEmptyTile(image, 0, 0);
    DrawFilledTile(image, 16, 0);
    DrawCrossedTile(image, 32, 0);

    DrawClueTile(image, 176, 0, ClueKind::Column, 0);
    DrawClueTile(image, 0, 16, ClueKind::Row, 0);
    for (int n = 1; n <= 50; ++n) {
        // m is the group of ten and k the place in it, 1..10; subtracting 1 first keeps 10, 20,
        // ... at the end of their group. Number 37 has m = 3 and k = 7: its column tile is at
        // (224, 112), its row tile at (112, 64). Column tiles run down and row tiles across, each
        // after the blank tile of its kind.
        const int m = (n - 1) / 10;
        const int k = (n - 1) % 10 + 1;
        DrawClueTile(image, 176 + 16 * m, 16 * k, ClueKind::Column, n);
        DrawClueTile(image, 16 * k, 16 + 16 * m, ClueKind::Row, n);
    }

    Fill(image, 0, 32, 15, 15, QColor(0x80, 0x80, 0xFF));
    DrawFrameBlock(image);
    return image;
}

// ---------------------------------------------------------------- buttons

const std::array<const char*, 10> kCaptions = {
    "Новая игра", "Загрузить", "Сохранить", "Проверить", "Выход",
    "Об авторе",  "Помощь",    "OK",        "Да!",       "Нет!",
};

// Both the glow and the caption use this font, so the halo has the shape of the letters over it.
QFont CaptionFont() {
    QFont font("Liberation Serif");
    font.setPixelSize(21);
    font.setItalic(true);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A soft white halo: the caption's coverage spread by a few box-blur passes.
QImage CaptionGlow(const QRect& plate, const QString& caption) {
    QImage mask(plate.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the mask's pixels are read below.
        QPainter painter(&mask);
        painter.setFont(CaptionFont());
        painter.setPen(kWhite);
        painter.drawText(QRect(QPoint(0, 0), plate.size()), Qt::AlignCenter, caption);
    }
    const int w = mask.width(), h = mask.height();
    std::vector<double> alpha(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[static_cast<std::size_t>(y * w + x)] = qAlpha(mask.pixel(x, y));
    constexpr int kRadius = 2;
    // Each pass averages a 5 x 5 window, so three passes spread the caption by up to 6 pixels and
    // come close to a Gaussian blur. Results go to a second buffer, because writing in place would
    // feed blurred values into the neighbours still to come.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<double> next(alpha.size(), 0.0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                int count = 0;
                for (int dy = -kRadius; dy <= kRadius; ++dy)
                    for (int dx = -kRadius; dx <= kRadius; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        // Neighbours outside the plate are left out of the count as well as the
                        // sum, so the halo does not fade at the border: a corner averages 9
                        // values, not 25. The pixel itself is always counted, so count is never 0.
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        sum += alpha[static_cast<std::size_t>(sy * w + sx)];
                        ++count;
                    }
                next[static_cast<std::size_t>(y * w + x)] = sum / count;
            }
        }
        alpha.swap(next);
    }
    // This format is not premultiplied, so white can be stored with any alpha as it is.
    QImage glow(plate.size(), QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The blur weakens the halo, and the factor lifts it a little: 95 becomes 104, and 240
            // would become 264 and is held at 255.
            const int a =
                std::min(255, static_cast<int>(alpha[static_cast<std::size_t>(y * w + x)] * 1.1));
            glow.setPixel(x, y, qRgba(255, 255, 255, a));
        }
    return glow;
}

void DrawPlate(QImage& image, const QRect& plate, bool lit) {
    QPainter painter(&image);
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    face.setColorAt(0.0, lit ? QColor(0x8C, 0x7A, 0xF4) : QColor(0x5E, 0x48, 0xED));
    face.setColorAt(1.0, lit ? QColor(0x76, 0x62, 0xE8) : QColor(0x51, 0x3E, 0xCF));
    painter.fillRect(plate, face);
    const QColor light = lit ? QColor(0xA2, 0x94, 0xF8) : QColor(0x7C, 0x68, 0xF0);
    const QColor dark(0x24, 0x12, 0x91);
    const int l = plate.left(), t = plate.top(), r = plate.right(), b = plate.bottom();
    // QRect's right() and bottom() are the last pixels inside, so b - 1 and r - 1 start edges two
    // pixels thick. The light edges are painted over the dark ones but one pixel short, which
    // keeps the outermost right column and bottom row dark along their full length.
    painter.fillRect(QRect(l, b - 1, plate.width(), 2), dark);
    painter.fillRect(QRect(r - 1, t, 2, plate.height()), dark);
    painter.fillRect(QRect(l, t, plate.width() - 1, 2), light);
    painter.fillRect(QRect(l, t, 2, plate.height() - 1), light);
    painter.setPen(light);
    painter.drawPoint(r - 1, t);
    painter.drawPoint(l, b - 1);
}

void DrawCaption(QImage& image, const QRect& plate, const QString& caption, bool lit) {
    QPainter painter(&image);
    // The glow has the plate's size and its text is centred in the same way, so placed at the
    // plate's corner it lies right behind the caption. It must be drawn first, or it would veil
    // the letters.
    if (lit) painter.drawImage(plate.topLeft(), CaptionGlow(plate, caption));
    painter.setFont(CaptionFont());
    painter.setPen(kWhite);
    painter.drawText(plate, Qt::AlignCenter, caption);
}

QImage DrawButtonSheet() {
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(kBlack);
    for (int band = 0; band < 10; ++band) {
        const QString caption = QString::fromUtf8(kCaptions[static_cast<std::size_t>(band)]);
        for (bool lit : {false, true}) {
            // The normal plate is on the left and the lit one on the right. A plate is 39 pixels
            // high in a band of 40, which leaves one black row under it; the lit plate of band 3
            // starts at (150, 120).
            const QRect plate(lit ? 150 : 0, 40 * band, 150, 39);
            DrawPlate(image, plate, lit);
            DrawCaption(image, plate, caption, lit);
        }
    }
    return image;
}

// ---------------------------------------------------------------- blank canvas, about picture

QImage DrawBlankCanvas() {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

struct FanColours {
    QColor light, dark;
};

// One half-open folding fan with its pivot at `pivot`, opening upward.
void DrawFan(QPainter& painter, QPointF pivot, double radius, const FanColours& colours) {
    constexpr int kPleats = 9;
    // Degrees to each side of straight up: the fan opens from 22 to 158 degrees, and each of the
    // nine pleats takes about 15.
    constexpr double kHalfSpread = 68.0;
    const double inner = radius * 0.34;
    const QColor rib(0x3A, 0x33, 0x2A);
    // Angles run anticlockwise from the right. The sine is subtracted because y grows downward in
    // the image, so at(90, r) lies r pixels above the pivot.
    auto at = [&](double degrees, double r) {
        const double a = degrees * M_PI / 180.0;
        return QPointF(pivot.x() + r * std::cos(a), pivot.y() - r * std::sin(a));
    };
    for (int i = 0; i < kPleats; ++i) {
        const double a0 = 90.0 - kHalfSpread + 2.0 * kHalfSpread * i / kPleats;
        const double a1 = 90.0 - kHalfSpread + 2.0 * kHalfSpread * (i + 1) / kPleats;
        QPainterPath pleat;
        pleat.moveTo(at(a0, inner));
        pleat.lineTo(at(a0, radius));
        pleat.lineTo(at(a1, radius));
        pleat.lineTo(at(a1, inner));
        pleat.closeSubpath();
        painter.setPen(QPen(colours.dark.darker(130), 0.6));
        // With an odd number of pleats, both outermost ones are light.
        painter.setBrush(i % 2 == 0 ? colours.light : colours.dark);
        painter.drawPath(pleat);
    }
    painter.setPen(QPen(rib, 1.2));
    // One rib more than there are pleats, so that both outer edges get one. The ribs come after
    // the pleats and run 1.5 pixels over their inner edge, so no gap shows between them.
    for (int i = 0; i <= kPleats; ++i) {
        const double a = 90.0 - kHalfSpread + 2.0 * kHalfSpread * i / kPleats;
        painter.drawLine(pivot, at(a, inner + 1.5));
    }
    painter.setPen(QPen(colours.dark.darker(160), 1.0));
    painter.setBrush(Qt::NoBrush);
    const QRectF arc(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius);
    // drawArc counts in sixteenths of a degree: it starts at 22 * 16 = 352 and spans 136 * 16 =
    // 2176. The pleats end in straight chords, and the arc rounds the rim through their corners.
    painter.drawArc(arc, static_cast<int>((90.0 - kHalfSpread) * 16),
                    static_cast<int>(2 * kHalfSpread * 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC8, 0xB8, 0x8A));
    painter.drawEllipse(pivot, 1.8, 1.8);
}

QImage DrawAboutPicture() {
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x24, 0x2C));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::array<FanColours, 3> palette = {{
        {QColor(0x6B, 0x84, 0xA3), QColor(0x4E, 0x66, 0x85)},  // muted blue
        {QColor(0xA4, 0xA5, 0xA2), QColor(0x84, 0x86, 0x85)},  // grey
        {QColor(0x8E, 0x92, 0x58), QColor(0x6E, 0x73, 0x3F)},  // olive
    }};
    constexpr double kPitch = 40.0;
    // Pivots stand at y = 6, 46, ... 166. The last row lies below the image, but its fans reach 31
    // pixels up into it. As 31 is less than the pitch, rows do not overlap; neighbours within a
    // row do, the right one on top.
    for (int row = 0; row <= 4; ++row) {
        const double y = kPitch * row + 6.0;
        const double shift = (row % 2) ? kPitch / 2 : 0.0;
        // In even rows the first and last pivots are at x = -20 and 180, outside the image. Their
        // fans reach about 29 pixels sideways, which fills the picture's left and right edges.
        for (int col = -1; col <= 4; ++col) {
            const double x = kPitch * col + kPitch / 2 + shift;
            // A remainder of a negative number is negative or zero in C++, so 3 is added before
            // the second one: column -1 in row 0 gives -1, then 2. Neighbours in a row thus always
            // differ in colour.
            const int colour = ((col + 2 * row) % 3 + 3) % 3;
            DrawFan(painter, QPointF(x, y), 31.0, palette[static_cast<std::size_t>(colour)]);
        }
    }
    return image;
}

bool Save(const QImage& image, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(QString::fromUtf8(name));
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "make_sheets: cannot write %s\n", path.toUtf8().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sheets OUTDIR\n");
        return 2;
    }
    // This has to come before the application object, which picks its platform when it is
    // constructed. Offscreen lets the tool run without a display; a platform already set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Not used by name, but Qt needs it alive for drawing text with fonts.
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // The chain stops at the first file that cannot be written: if buttons.png fails, tiles.png is
    // already there and the other two are not drawn. Save has then named the file, and the exit
    // code is 1.
    const bool ok =
        Save(DrawTileSheet(), dir, "tiles.png") && Save(DrawButtonSheet(), dir, "buttons.png") &&
        Save(DrawBlankCanvas(), dir, "blank.png") && Save(DrawAboutPicture(), dir, "about.png");
    return ok ? 0 : 1;
}
