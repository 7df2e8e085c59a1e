// Loading plain puzzle and saved-game texts in tests: the text is stored scrambled in the current
// directory (a ScratchDir) and read back through the game's own loaders.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/errors.h"
#include "model/recording_board_view.h"
#include "model/work_file.h"
#include "tests/support/files.h"

namespace nonogram::testing {

// Lines joined, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The 2 x 4 example puzzle: columns 1 2 | 2, rows 1, 2, 1, 1. Solved by filling column 1 in
// rows 1, 2, 4 and column 2 in rows 2, 3.
inline std::string ExamplePuzzle() {
    return Lines({"2", "4", "2", "1", "gorizontal", "1", "2", "h", "2", "vertical", "1", "h", "2",
                  "h", "1", "h", "1", "end"});
}

struct LoadOutcome {
    Board board;
    std::vector<std::string> trace;
    std::string error;  // empty after success
    bool workFileLeft = false;
};

// Runs one file operation over a fresh board and a recording view, catching its error.
inline LoadOutcome RunLoad(const std::function<void(Board&, BoardView&)>& load, Board board = {}) {
    LoadOutcome outcome;
    RecordingBoardView view;
    try {
        load(board, view);
    } catch (const GameError& e) {
        outcome.error = e.what();
    }
    outcome.board = board;
    outcome.trace = view.Lines();
    outcome.workFileLeft = std::filesystem::exists(WorkFile);
    return outcome;
}

// The clue line as a list up to its last non-zero position.
inline std::vector<std::int32_t> ClueLine(const ClueTable& table, int line) {
    std::vector<std::int32_t> numbers(table[line].begin() + 1, table[line].end());
    while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
    return numbers;
}

}  // namespace nonogram::testing
