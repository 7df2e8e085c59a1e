// A main window on an injected screen with recording services, and a board put on it through
// the display hand-offs in the order the puzzle loader makes them.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/board_display.h"
#include "model/board.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "tests/support/fake_services.h"

namespace nonogram::testing {

class RecordingSound : public SoundPlayer {
  public:
    void Play(const std::string& path) override { Played.push_back(path); }
    std::vector<std::string> Played;
};

class RecordingReport : public ErrorReport {
  public:
    void Show(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

// The clue lists of a board, line by line, position 1 first (nearest the grid); 0 is the empty
// clue.
struct Clues {
    std::vector<std::vector<int>> Columns;
    std::vector<std::vector<int>> Rows;
};

struct Window {
    explicit Window(QSize screen = QSize(1024, 768))
        : Form(std::make_unique<TFormGlav>(Services(), screen)) {}

    GlavServices Services() { return GlavServices{&Sound, &Help, &Dialogs, &Report}; }

    void Show() {
        Form->ShowFullScreen();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            ADD_FAILURE() << "the main window was not exposed";
    }

    // The display hand-offs of a puzzle load with the given sizes and clues.
    void Load(int gridWidth, int gridHeight, int topDepth, int leftDepth, const Clues& clues = {},
              bool savedGame = false) {
        Board& board = Form->board;
        BoardView& view = Form->Display();
        ClearBoard(board);
        view.ClearGrid();
        board.GridWidth = gridWidth;
        view.SizeGrid(GridAxis::Width, gridWidth);
        board.GridHeight = gridHeight;
        view.SizeGrid(GridAxis::Height, gridHeight);
        view.ResetMiniature();
        view.RefreshPreview();
        view.PaintAllTiles();
        view.ClearClueFrame();
        board.TopDepth = topDepth;
        board.LeftDepth = leftDepth;
        view.FillCornerBlock(topDepth, leftDepth);
        for (std::size_t c = 0; c < clues.Columns.size(); ++c) {
            for (std::size_t p = 0; p < clues.Columns[c].size(); ++p) {
                const int n = clues.Columns[c][p];
                view.DrawColumnClue(static_cast<int>(c + 1), static_cast<int>(p + 1),
                                    n == 0 ? std::nullopt : std::optional<int>(n));
            }
        }
        for (std::size_t r = 0; r < clues.Rows.size(); ++r) {
            for (std::size_t p = 0; p < clues.Rows[r].size(); ++p) {
                const int n = clues.Rows[r][p];
                view.DrawRowClue(static_cast<int>(r + 1), static_cast<int>(p + 1),
                                 n == 0 ? std::nullopt : std::optional<int>(n));
            }
        }
        view.PlacePreview();
        view.RefreshPreview();
        const int height = ClueFrameExtent(topDepth, gridHeight);
        view.LayoutBoard(gridWidth, gridHeight, topDepth, leftDepth,
                         savedGame ? height - 1 : height);
        view.DrawMajorLines();
        view.ShowBoard();
    }

    QWindow* Handle() { return Form->windowHandle(); }
    // A point of the grid image in window coordinates: pixel (x, y) of the grid.
    QPoint GridPoint(int x, int y) { return Form->ImageList->mapTo(Form.get(), QPoint(x, y)); }
    // The middle of cell (column, row).
    QPoint CellPoint(int column, int row) {
        return GridPoint(kCellPitch * (column - 1) + 7, kCellPitch * (row - 1) + 7);
    }

    void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(Handle(), button, {}, at); }
    void Move(QPoint to) { QTest::mouseMove(Handle(), to); }
    void Release(Qt::MouseButton button, QPoint at) {
        QTest::mouseRelease(Handle(), button, {}, at);
    }

    RecordingSound Sound;
    IdleHelp Help;
    CancelDialogs Dialogs;
    RecordingReport Report;
    std::unique_ptr<TFormGlav> Form;
};

}  // namespace nonogram::testing
