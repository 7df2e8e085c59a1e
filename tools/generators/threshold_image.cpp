// threshold_image: turns a rendered drawing (for instance clip art rendered to PNG with
// rsvg-convert) into a puzzle picture.
//
//   threshold_image IMAGE WIDTH HEIGHT [shape|ink] [COVERAGE]
//
// The drawing's visible part (pixels that are not transparent and not near white) is scaled
// uniformly to fit WIDTH x HEIGHT cells and centred. In "shape" mode (the default) a cell is
// filled when at least COVERAGE percent of it (default 50) is covered by the drawing: the
// picture is the drawing's silhouette. In "ink" mode only dark pixels count (luminance below
// 110), so outlines and dark areas become cells and light fills stay empty. Empty rows and
// columns at the border are trimmed. The picture goes to standard output.
//
// This is an authoring aid: its pictures are repaired (jkr repair) and touched up by hand
// before they join the collection in assets/puzzles/.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool Visible(QRgb pixel) {
    return qAlpha(pixel) >= 128 &&
           !(qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235);
}

bool Dark(QRgb pixel) { return qAlpha(pixel) >= 128 && qGray(pixel) < 110; }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: threshold_image IMAGE WIDTH HEIGHT [shape|ink] [COVERAGE]\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const bool ink = argc >= 5 && std::string(argv[4]) == "ink";
    const double coverage = (argc == 6 ? std::atoi(argv[5]) : 50) / 100.0;
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || width < 1 || width > 50 || height < 1 || height > 49) {
        std::fprintf(stderr, "threshold_image: cannot read %s or bad size\n", argv[1]);
        return 1;
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Visible(image.pixel(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return 1;
    const double boxW = right - left + 1, boxH = bottom - top + 1;
    const double scale = std::min(width / boxW, height / boxH);  // cells per pixel
    const double offX = (width - boxW * scale) / 2, offY = (height - boxH * scale) / 2;
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '.'));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const double x0 = left + (c - offX) / scale, x1 = left + (c + 1 - offX) / scale;
            const double y0 = top + (r - offY) / scale, y1 = top + (r + 1 - offY) / scale;
            long hit = 0, all = 0;
            for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
                for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1));
                     ++x) {
                    ++all;
                    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
                    const QRgb pixel = image.pixel(x, y);
                    if (ink ? Dark(pixel) : Visible(pixel)) ++hit;
                }
            if (all > 0 && hit >= coverage * all)
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
        }
    int t = 0, b = height - 1;
    while (t <= b && rows[t].find('#') == std::string::npos) ++t;
    while (b >= t && rows[b].find('#') == std::string::npos) --b;
    if (t > b) return 1;
    std::size_t l = std::string::npos, rr = 0;
    for (int r = t; r <= b; ++r) {
        if (rows[r].find('#') == std::string::npos) continue;
        l = std::min(l, rows[r].find('#'));
        rr = std::max(rr, rows[r].rfind('#'));
    }
    for (int r = t; r <= b; ++r) std::printf("%s\n", rows[r].substr(l, rr - l + 1).c_str());
    return 0;
}
