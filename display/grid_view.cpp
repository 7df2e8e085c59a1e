#include "display/grid_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <initializer_list>

#include "display/game_look.h"
#include "display/sprites.h"
#include "model/screen_layout.h"

namespace nonogram {
namespace {

// 96 dots per inch: the font's 14 points come out as 19 pixels whatever the picture says.
constexpr int kDotsPerMeter = 3780;

// Lines every `Step` pixels from the top-left corner: vertical ones at x = 0 .. ColumnsTo from
// the top to the bottom of the image, horizontal ones at y = 0 .. RowsTo across its width.
struct LineSet {
    int ColumnsTo;
    int RowsTo;
    int Step;
    QRgb Colour;
};

// Draws the sets as if each one's vertical lines and then its horizontal lines were drawn one
// after the other, set after set, but walks the surface once, row by row: every pixel gets the
// colour of the last line over it, exactly as line by line.
void DrawLineSets(QImage& surface, int width, int height, std::initializer_list<LineSet> sets) {
    const int surfaceWidth = surface.width();
    const int rows = std::min(height, surface.height());
    const int columns = std::min(width, surfaceWidth);
    int lastRow = rows - 1;
    for (const LineSet& set : sets) {
        lastRow = std::max(lastRow, std::min(set.RowsTo, surface.height() - 1));
    }
    const qsizetype stride = surface.bytesPerLine();
    uchar* line = surface.bits();
    for (int y = 0; y <= lastRow; ++y, line += stride) {
        QRgb* const row = reinterpret_cast<QRgb*>(line);
        for (const LineSet& set : sets) {
            const int step = set.Step;
            const QRgb colour = set.Colour;
            if (y < rows) {
                const int lastColumn = std::min(set.ColumnsTo, surfaceWidth - 1);
                for (int x = 0; x <= lastColumn; x += step) row[x] = colour;
            }
            if (y % step == 0 && y <= set.RowsTo) std::fill(row, row + columns, colour);
        }
    }
}

}  // namespace

Box CellPlace(int column, int row) {
    const int left = CellOffset(column);
    const int top = CellOffset(row);
    return {left, top, left + CellPitch, top + CellPitch};
}

void ClearGrid(ImageControl& grid) {
    FillBox(grid.Draw(), {0, 0, grid.width(), grid.height()}, colours::kWhite);
}

void PaintCellTile(ImageControl& grid, const QImage& tiles, int column, int row,
                   std::uint8_t state) {
    StretchCopy(grid.Draw(), CellPlace(column, row), tiles, CellTile(state));
}

void PaintAllTiles(ImageControl& grid, const QImage& tiles, const Board& board) {
    QImage& surface = grid.Draw();
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        const std::uint8_t state = board.Cells[static_cast<std::size_t>(index)];
        StretchCopy(surface, CellPlace(CellColumn(index), CellRow(index)), tiles, CellTile(state));
    }
}

void DrawGridLines(ImageControl& grid, int gridWidth, int gridHeight) {
    QImage& surface = grid.Draw();
    const int w = grid.width();
    const int h = grid.height();
    DrawLineSets(surface, w, h,
                 {{CellPitch * gridWidth, CellPitch * gridHeight, CellPitch, colours::kTeal},
                  {w, h, GuideStep, colours::kNavy}});
}

void DrawMajorLines(ImageControl& grid) {
    const int w = grid.width();
    const int h = grid.height();
    DrawLineSets(grid.Draw(), w, h, {{w, h, GuideStep, colours::kNavy}});
}

void OutlineCells(ImageControl& grid, int leftCol, int topRow, int rightCol, int bottomRow) {
    // The outline takes in the grid lines on all four sides of the block.
    const Box first = CellPlace(leftCol, topRow);
    const Box last = CellPlace(rightCol, bottomRow);
    const Box box{first.Left, first.Top, last.Right + 1, last.Bottom + 1};
    OutlineBox(grid.Draw(), box, colours::kRed);
}

QString SelectionSizeText(int columns, int rows) {
    return QString::number(columns) + QStringLiteral(" X ") + QString::number(rows);
}

QFont IndicatorFont() {
    QFont font = GameFont();
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void BlankIndicator(ImageControl& indicator, const QImage& blank) { indicator.SetPicture(blank); }

void ShowSelectionSize(ImageControl& indicator, const QImage& blank, int columns, int rows) {
    indicator.SetPicture(blank);
    indicator.show();
    QImage& surface = indicator.Draw();
    surface.setDotsPerMeterX(kDotsPerMeter);
    surface.setDotsPerMeterY(kDotsPerMeter);
    const QString text = SelectionSizeText(columns, rows);
    const QFont font = IndicatorFont();
    QPainter painter(&surface);
    painter.setFont(font);
    painter.setPen(QColor(colours::kAqua));
    painter.setBackground(QColor(colours::kBlack));
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics = painter.fontMetrics();
    const int x = (kIndicatorWidth - metrics.horizontalAdvance(text)) / 2;
    painter.drawText(x, metrics.ascent(), text);
}

}  // namespace nonogram
