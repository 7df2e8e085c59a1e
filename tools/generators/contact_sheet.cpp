// contact_sheet: draws puzzle pictures as numbered thumbnails on sheets, so that a whole
// collection can be looked at before it is committed.
//
//   contact_sheet [--small] OUT_PREFIX PICTURE...
//
// Each picture ('#' filled, '.' empty) is drawn in a tile of its own, black cells on white with
// a grey grid, and under it its file name and size (W x H). Thirty tiles go on a sheet; the
// sheets are written as OUT_PREFIX-01.png, OUT_PREFIX-02.png, ... and their names printed.
// A picture that cannot be read gets a tile saying so. With --small, 96 smaller tiles go on a
// sheet, for choosing among many drafts.
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <fstream>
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

void DrawTile(QPainter& painter, int left, int top, const char* file) {
    const std::vector<std::string> rows = ReadPicture(file);
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    const QString name = QFileInfo(QString::fromLocal8Bit(file)).completeBaseName();
    painter.setPen(Qt::black);
    if (width == 0) {
        painter.drawText(QRect(left, top, sheet.tile, sheet.tile), Qt::AlignCenter, "unreadable");
    } else {
        const int cell = std::max(1, std::min(sheet.tile / width, sheet.tile / height));
        const int x0 = left + (sheet.tile - cell * width) / 2,
                  y0 = top + (sheet.tile - cell * height) / 2;
        painter.fillRect(x0, y0, cell * width, cell * height, QColor(255, 255, 255));
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width && c < static_cast<int>(rows[r].size()); ++c)
                if (rows[r][c] == '#')
                    painter.fillRect(x0 + c * cell, y0 + r * cell, cell, cell, Qt::black);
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--small") {
        sheet = Layout{12, 8, 100, 30, 6};
        first = 2;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: contact_sheet [--small] OUT_PREFIX PICTURE...\n");
        return 2;
    }
    argv += first - 1;
    argc -= first - 1;
    const int perSheet = sheet.columns * sheet.rows;
    const int pictures = argc - 2;
    for (int page = 0; page * perSheet < pictures; ++page) {
        QImage image(sheet.margin + sheet.columns * (sheet.tile + sheet.margin),
                     sheet.margin + sheet.rows * (sheet.tile + sheet.label + sheet.margin),
                     QImage::Format_RGB32);
        image.fill(QColor(230, 230, 230));
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        painter.setFont(font);
        for (int i = 0; i < perSheet && page * perSheet + i < pictures; ++i) {
            const int left = sheet.margin + (i % sheet.columns) * (sheet.tile + sheet.margin);
            const int top =
                sheet.margin + (i / sheet.columns) * (sheet.tile + sheet.label + sheet.margin);
            DrawTile(painter, left, top, argv[2 + page * perSheet + i]);
        }
        painter.end();
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%02d.png", page + 1);
        const QString out = QString::fromLocal8Bit(argv[1]) + suffix;
        if (!image.save(out)) {
            std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(out));
            return 1;
        }
        std::printf("%s\n", qPrintable(out));
    }
    return 0;
}
