// Draws the game's icon, a small solved nonogram in the game's colours, and writes it:
//   make_icon OUTDIR  ->  OUTDIR/icon-16.png ... icon-256.png, OUTDIR/icon.svg
// Every size is laid out on whole pixels of its own, so the small icons stay sharp instead of being
// shrunk from a large one. The SVG is the 256-pixel layout in the same rectangles, drawn with crisp
// edges, so that it renders to exactly the pixels of icon-256.png.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kAqua(0x00, 0xFF, 0xFF);

constexpr std::array<int, 7> kSizes = {16, 22, 32, 48, 64, 128, 256};
constexpr int kCells = 5;

// The picture on the grid, a heart: '#' filled (aqua), '.' empty (navy).
constexpr std::array<const char*, kCells> kPicture = {
    ".#.#.", "#####", "#####", ".###.", "..#..",
};

struct Box {
    int left, top, width, height;
    QColor colour;
};

// The rectangles of the icon at `size` pixels, back to front: the black tile, its teal edge, the
// black inside, then one square per cell.
std::vector<Box> Layout(int size) {
    const int edge = std::max(1, size / 16);
    const int padding = size >= 32 ? size / 16 : 0;
    const int gap = std::max(1, size / 32);
    const int inner = size - 2 * (edge + padding);
    const int cell = (inner - (kCells - 1) * gap) / kCells;
    const int grid = kCells * cell + (kCells - 1) * gap;
    const int offset = (size - grid) / 2;

    std::vector<Box> boxes;
    boxes.push_back({0, 0, size, size, kTeal});
    boxes.push_back({edge, edge, size - 2 * edge, size - 2 * edge, kBlack});
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column)
            boxes.push_back({offset + column * (cell + gap), offset + row * (cell + gap), cell,
                             cell, kPicture[row][column] == '#' ? kAqua : kNavy});
    return boxes;
}

QImage DrawPng(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (const Box& box : Layout(size))
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                image.setPixelColor(x, y, box.colour);
    return image;
}

QString SvgText(int size) {
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
        << "\" viewBox=\"0 0 " << size << ' ' << size << "\" shape-rendering=\"crispEdges\">\n";
    for (const Box& box : Layout(size))
        out << "  <rect x=\"" << box.left << "\" y=\"" << box.top << "\" width=\"" << box.width
            << "\" height=\"" << box.height << "\" fill=\"" << box.colour.name() << "\"/>\n";
    out << "</svg>\n";
    return text;
}

bool SavePng(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
    return false;
}

bool SaveText(const QString& text, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.toUtf8()) != text.toUtf8().size()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    for (int size : kSizes)
        ok = SavePng(DrawPng(size), dir + QStringLiteral("/icon-%1.png").arg(size)) && ok;
    ok = SaveText(SvgText(kSizes.back()), dir + QStringLiteral("/icon.svg")) && ok;
    return ok ? 0 : 1;
}
