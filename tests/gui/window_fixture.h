// A main window on an injected screen with recording services, and a board put on it by the
// puzzle loader or the saved-game reader.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/board_display.h"
#include "model/board.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "tests/support/fake_services.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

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

    // Loads a puzzle with the given sizes and clues through the puzzle loader, or opens it as a
    // saved game of empty cells through the saved-game reader (the puzzle standing in for the
    // default puzzle that opening a saved game loads first). The files lie in a scratch folder
    // that is gone afterwards; the window's dialog names are not changed.
    void Load(int gridWidth, int gridHeight, int topDepth, int leftDepth, const Clues& clues = {},
              bool savedGame = false) {
        const ScratchDir scratch;
        const std::string folder = scratch.path().string() + "/";
        const std::string puzzle = PuzzleText(gridWidth, gridHeight, topDepth, leftDepth, clues);
        if (savedGame) {
            std::filesystem::create_directory(scratch.path() / "maps");
            WriteScrambled(DefaultPuzzlePath(folder), puzzle);
            std::string game = puzzle;
            for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) game += "0\r\n";
            const std::string savedGame = folder + "game.sav";
            WriteScrambled(savedGame, game);
            OpenSavedGame(savedGame, folder, Form->board, Form->Display());
        } else {
            const std::string puzzleFile = folder + "puzzle.jkr";
            WriteScrambled(puzzleFile, puzzle);
            LoadPuzzle(puzzleFile, Form->board, Form->Display());
        }
    }

    // The text of a puzzle file: the sizes, then the clue lines in the order of `clues`, each
    // position's number (0 for an empty clue) on a line of its own and "h" between two lines.
    static std::string PuzzleText(int gridWidth, int gridHeight, int topDepth, int leftDepth,
                                  const Clues& clues) {
        std::string text;
        const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
        const auto section = [&line](const std::vector<std::vector<int>>& lines) {
            for (std::size_t l = 0; l < lines.size(); ++l) {
                if (l > 0) line("h");
                for (const int n : lines[l]) line(std::to_string(n));
            }
        };
        for (const int value : {gridWidth, gridHeight, topDepth, leftDepth})
            line(std::to_string(value));
        line("gorizontal");
        section(clues.Columns);
        line("vertical");
        section(clues.Rows);
        line("end");
        return text;
    }

    QWindow* Handle() { return Form->windowHandle(); }
    // A point of the grid image in window coordinates: pixel (x, y) of the grid.
    QPoint GridPoint(int x, int y) { return Form->ImageList->mapTo(Form.get(), QPoint(x, y)); }
    // The middle of cell (column, row).
    QPoint CellPoint(int column, int row) {
        return GridPoint(15 * (column - 1) + 7, 15 * (row - 1) + 7);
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
