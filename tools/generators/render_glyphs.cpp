// render_glyphs: draws one glyph of a font file as a puzzle picture.
//
//   render_glyphs FONT_FILE CODEPOINT WIDTH HEIGHT [COVERAGE]
//
// The glyph's outline is scaled uniformly to fit a box of WIDTH x HEIGHT cells and
// centred in it. Each cell is sampled 16 x 16 times; a cell is filled ('#') when at
// least COVERAGE percent of it (default 50) lies inside the outline, else empty ('.').
// Empty rows and columns at the border are trimmed, so the picture is at most
// WIDTH x HEIGHT. The picture goes to standard output, one line per row.
//
// This is an authoring aid: the pictures it prints are touched up by hand before
// they join the collection in assets/puzzles/.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 16;  // subsamples per cell and axis

using Picture = std::vector<std::string>;

int Usage() {
    std::fprintf(stderr, "usage: render_glyphs FONT_FILE CODEPOINT WIDTH HEIGHT [COVERAGE]\n");
    return 2;
}

bool ParseNumber(const char* text, int base, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, base);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// The glyph's outline, or an empty path when the font has no such glyph.
QPainterPath GlyphOutline(const QRawFont& font, char32_t codepoint) {
    const QString text = QString::fromUcs4(&codepoint, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.front() == 0) return {};
    return font.pathForGlyph(glyphs.front());
}

// Fills the outline, scaled to fit and centred, into a supersampled coverage image.
QImage RenderCoverage(const QPainterPath& outline, int width, int height) {
    QImage image(width * kSamples, height * kSamples, QImage::Format_Grayscale8);
    image.fill(0);
    const QRectF box = outline.boundingRect();
    const double scale = std::min(image.width() / box.width(), image.height() / box.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-box.center());
    painter.fillPath(outline, Qt::white);
    return image;
}

double CellCoverage(const QImage& image, int column, int row) {
    long sum = 0;
    for (int y = row * kSamples; y < (row + 1) * kSamples; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = column * kSamples; x < (column + 1) * kSamples; ++x) sum += line[x];
    }
    return sum / (255.0 * kSamples * kSamples);
}

Picture Threshold(const QImage& image, int width, int height, double coverage) {
    Picture picture(height, std::string(width, '.'));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (CellCoverage(image, column, row) >= coverage) picture[row][column] = '#';
    return picture;
}

// Drops empty rows and columns at the border; an empty picture stays as it is.
Picture Trim(const Picture& picture) {
    int top = 0, bottom = static_cast<int>(picture.size()) - 1;
    while (top <= bottom && picture[top].find('#') == std::string::npos) ++top;
    while (bottom >= top && picture[bottom].find('#') == std::string::npos) --bottom;
    if (top > bottom) return picture;
    std::size_t left = std::string::npos, right = 0;
    for (int row = top; row <= bottom; ++row) {
        if (picture[row].find('#') == std::string::npos) continue;
        left = std::min(left, picture[row].find('#'));
        right = std::max(right, picture[row].rfind('#'));
    }
    Picture trimmed;
    for (int row = top; row <= bottom; ++row)
        trimmed.push_back(picture[row].substr(left, right - left + 1));
    return trimmed;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5 && argc != 6) return Usage();
    int codepoint = 0, width = 0, height = 0, coverage = 50;
    if (!ParseNumber(argv[2], 16, 1, 0x10FFFF, codepoint) ||
        !ParseNumber(argv[3], 10, 1, 50, width) || !ParseNumber(argv[4], 10, 1, 49, height) ||
        (argc == 6 && !ParseNumber(argv[5], 10, 1, 100, coverage)))
        return Usage();

    const QRawFont font(QString::fromLocal8Bit(argv[1]), 256);
    if (!font.isValid()) {
        std::fprintf(stderr, "render_glyphs: cannot read the font %s\n", argv[1]);
        return 1;
    }
    const QPainterPath outline = GlyphOutline(font, static_cast<char32_t>(codepoint));
    if (outline.isEmpty()) {
        std::fprintf(stderr, "render_glyphs: the font has no outline for U+%04X\n", codepoint);
        return 1;
    }
    const QImage image = RenderCoverage(outline, width, height);
    for (const std::string& line : Trim(Threshold(image, width, height, coverage / 100.0)))
        std::printf("%s\n", line.c_str());
    return 0;
}
