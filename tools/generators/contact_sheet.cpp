// contact_sheet: draws puzzle pictures as numbered thumbnails on sheets, so that a whole
// collection can be looked at before it is committed.
//
//   contact_sheet [--small] OUT_PREFIX PICTURE...
//   contact_sheet --blind [--seed N] OUT_PREFIX PICTURE...
//
// Each picture ('#' filled, '.' empty) is drawn in a tile of its own, black cells on white with
// a grey grid, and under it its file name and size (W x H). Thirty tiles go on a sheet; the
// sheets are written as OUT_PREFIX-01.png, OUT_PREFIX-02.png, ... and their names printed.
// A picture that cannot be read gets a tile saying so. With --small, 96 smaller tiles go on a
// sheet, for choosing among many drafts.
//
// With --blind the sheets are for a reading: does each picture name its subject to someone who
// does not know its title? The pictures are shuffled (by seed N, so that a reading can be made
// again; without --seed a fresh one, printed), each is drawn as a player sees it solved, large
// and clean: black cells on white without grid lines, cells of max(2, 300 / longest side)
// pixels, 6 white pixels round it and a thin grey frame (176, 176, 176), centred in a box of
// 320 x 320. Under each tile stands only its place in the shuffle, "001", "002", ... Twelve
// tiles go on a sheet, 4 across and 3 down, each in a slot of 348 x 368 pixels (the box 14
// pixels in and 10 down, the number in the 28 pixels under it) on white. The key, one line
// "NNN PICTURE" a tile, is written beside the sheets as OUT_PREFIX-key.txt: hand the reader the
// sheets alone.
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Layout {
    int columns = 6;
    int rows = 5;
    int tile = 210;  // the square a picture is fitted into
    int label = 34;  // two lines of text under it
    int margin = 10;
};

// The blind sheets: see the head of the file.
struct BlindLayout {
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kBox = 320;
    static constexpr int kPictureSide = 300;  // the longest side of a picture, about
    static constexpr int kSmallestCell = 2;
    static constexpr int kBorder = 6;  // white round the picture, inside the frame
    static constexpr int kSideGap = 14;
    static constexpr int kTopGap = 10;
    static constexpr int kLabel = 28;
    static constexpr int kSlotWidth = kBox + 2 * kSideGap;
    static constexpr int kSlotHeight = kBox + 2 * kTopGap + kLabel;
};

Layout sheet;

std::vector<std::string> ReadPicture(const char* file) {
    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

int WidthOf(const std::vector<std::string>& rows) {
    return rows.empty() ? 0 : static_cast<int>(rows.front().size());
}

void FillCells(QPainter& painter, const std::vector<std::string>& rows, int x0, int y0, int cell) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                painter.fillRect(x0 + static_cast<int>(c) * cell, y0 + static_cast<int>(r) * cell,
                                 cell, cell, Qt::black);
}

void DrawTile(QPainter& painter, int left, int top, const char* file) {
    const std::vector<std::string> rows = ReadPicture(file);
    const int height = static_cast<int>(rows.size());
    const int width = WidthOf(rows);
    const QString name = QFileInfo(QString::fromLocal8Bit(file)).completeBaseName();
    painter.setPen(Qt::black);
    if (width == 0) {
        painter.drawText(QRect(left, top, sheet.tile, sheet.tile), Qt::AlignCenter, "unreadable");
    } else {
        const int cell = std::max(1, std::min(sheet.tile / width, sheet.tile / height));
        const int x0 = left + (sheet.tile - cell * width) / 2,
                  y0 = top + (sheet.tile - cell * height) / 2;
        painter.fillRect(x0, y0, cell * width, cell * height, QColor(255, 255, 255));
        FillCells(painter, rows, x0, y0, cell);
        if (cell >= 4) {
            painter.setPen(QColor(200, 200, 200));
            for (int c = 0; c <= width; c += 5)
                painter.drawLine(x0 + c * cell, y0, x0 + c * cell, y0 + height * cell);
            for (int r = 0; r <= height; r += 5)
                painter.drawLine(x0, y0 + r * cell, x0 + width * cell, y0 + r * cell);
        }
        painter.setPen(QColor(255, 0, 0));
        painter.drawRect(x0 - 1, y0 - 1, cell * width + 1, cell * height + 1);
    }
    painter.setPen(Qt::black);
    const QString label = name + "\n" + QString::number(width) + " x " + QString::number(height);
    painter.drawText(QRect(left, top + sheet.tile + 2, sheet.tile, sheet.label),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

// A blind tile in the slot at (left, top): the picture large and clean, its number under it.
void DrawBlindTile(QPainter& painter, int left, int top, const char* file, const QString& label) {
    using L = BlindLayout;
    const std::vector<std::string> rows = ReadPicture(file);
    const int height = static_cast<int>(rows.size());
    const int width = WidthOf(rows);
    const int boxLeft = left + L::kSideGap, boxTop = top + L::kTopGap;
    painter.setPen(Qt::black);
    if (width == 0) {
        painter.drawText(QRect(boxLeft, boxTop, L::kBox, L::kBox), Qt::AlignCenter, "unreadable");
    } else {
        const int cell = std::max(L::kSmallestCell, L::kPictureSide / std::max(width, height));
        const int x0 = boxLeft + (L::kBox - cell * width) / 2;
        const int y0 = boxTop + (L::kBox - cell * height) / 2;
        FillCells(painter, rows, x0, y0, cell);
        // The frame: one pixel wide, just outside the white border.
        const QColor frame(176, 176, 176);
        const int fx = x0 - L::kBorder - 1, fy = y0 - L::kBorder - 1;
        const int fw = cell * width + 2 * L::kBorder + 2, fh = cell * height + 2 * L::kBorder + 2;
        painter.fillRect(fx, fy, fw, 1, frame);
        painter.fillRect(fx, fy + fh - 1, fw, 1, frame);
        painter.fillRect(fx, fy, 1, fh, frame);
        painter.fillRect(fx + fw - 1, fy, 1, fh, frame);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(boxLeft, boxTop + L::kBox + L::kTopGap, L::kBox, L::kLabel),
                     Qt::AlignHCenter | Qt::AlignVCenter, label);
}

QString SheetName(const char* prefix, int page) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d.png", page + 1);
    return QString::fromLocal8Bit(prefix) + suffix;
}

bool Save(const QImage& image, const QString& out) {
    if (!image.save(out)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(out));
        return false;
    }
    std::printf("%s\n", qPrintable(out));
    return true;
}

int DrawSheets(const char* prefix, const std::vector<const char*>& pictures) {
    const int perSheet = sheet.columns * sheet.rows;
    const int count = static_cast<int>(pictures.size());
    for (int page = 0; page * perSheet < count; ++page) {
        QImage image(sheet.margin + sheet.columns * (sheet.tile + sheet.margin),
                     sheet.margin + sheet.rows * (sheet.tile + sheet.label + sheet.margin),
                     QImage::Format_RGB32);
        image.fill(QColor(230, 230, 230));
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        painter.setFont(font);
        for (int i = 0; i < perSheet && page * perSheet + i < count; ++i) {
            const int left = sheet.margin + (i % sheet.columns) * (sheet.tile + sheet.margin);
            const int top =
                sheet.margin + (i / sheet.columns) * (sheet.tile + sheet.label + sheet.margin);
            DrawTile(painter, left, top, pictures[static_cast<std::size_t>(page * perSheet + i)]);
        }
        painter.end();
        if (!Save(image, SheetName(prefix, page))) return 1;
    }
    return 0;
}

// The pictures in an order drawn from `seed`: the same seed gives the same order everywhere
// (the engine is fixed by the standard; the draw is taken from it here, not from a library
// distribution, which may differ between libraries).
std::vector<const char*> Shuffled(std::vector<const char*> pictures, std::uint32_t seed) {
    std::mt19937 engine(seed);
    for (std::size_t i = pictures.size(); i > 1; --i)
        std::swap(pictures[i - 1], pictures[engine() % i]);
    return pictures;
}

int DrawBlindSheets(const char* prefix, const std::vector<const char*>& pictures) {
    using L = BlindLayout;
    const std::string key = std::string(prefix) + "-key.txt";
    std::ofstream keyFile(key);
    const int perSheet = L::kColumns * L::kRows;
    const int count = static_cast<int>(pictures.size());
    for (int page = 0; page * perSheet < count; ++page) {
        QImage image(L::kColumns * L::kSlotWidth, L::kRows * L::kSlotHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(20);
        painter.setFont(font);
        for (int i = 0; i < perSheet && page * perSheet + i < count; ++i) {
            const int place = page * perSheet + i;
            const QString number = QString::asprintf("%03d", place + 1);
            const char* file = pictures[static_cast<std::size_t>(place)];
            DrawBlindTile(painter, (i % L::kColumns) * L::kSlotWidth,
                          (i / L::kColumns) * L::kSlotHeight, file, number);
            keyFile << number.toStdString() << ' ' << file << '\n';
        }
        painter.end();
        if (!Save(image, SheetName(prefix, page))) return 1;
    }
    if (!keyFile.flush()) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", key.c_str());
        return 1;
    }
    std::printf("%s\n", key.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet [--small] OUT_PREFIX PICTURE...\n"
                 "       contact_sheet --blind [--seed N] OUT_PREFIX PICTURE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    bool blind = false, small = false;
    std::uint32_t seed = std::random_device{}();
    bool seedGiven = false;
    std::size_t first = 0;
    for (; first < args.size() && args[first].starts_with("--"); ++first) {
        if (args[first] == "--small") {
            sheet = Layout{12, 8, 100, 30, 6};
            small = true;
        } else if (args[first] == "--blind") {
            blind = true;
        } else if (args[first] == "--seed" && first + 1 < args.size()) {
            char* end = nullptr;
            const std::string& value = args[++first];
            const unsigned long number = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || number > UINT32_MAX) return Usage();
            seed = static_cast<std::uint32_t>(number);
            seedGiven = true;
        } else {
            return Usage();
        }
    }
    if (args.size() < first + 2 || (seedGiven && !blind) || (small && blind)) return Usage();
    const char* prefix = argv[1 + first];
    std::vector<const char*> pictures(argv + 2 + first, argv + argc);
    if (!blind) return DrawSheets(prefix, pictures);
    std::printf("seed %u\n", seed);
    return DrawBlindSheets(prefix, Shuffled(pictures, seed));
}
