/*
 * Holds the steps that several commands share: loading a board, reading a file, printing a grid,
 * reporting errors. Solver commands go through RunSolverCommand, which takes the limit out of a
 * copy of the arguments, reads the clues, solves them, and gives the result to the command's own
 * print function before choosing the exit code.
 */
#include "tools/jkr/game_file.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "model/board_view.h"
#include "model/game_files.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/text_file.h"
#include "tools/jkr/puzzle_files.h"
#include "tools/jkr/terminal_text.h"

namespace jkr {

void LoadGameFile(const std::string& fileName, nonogram::Board& board, nonogram::BoardView& view) {
    // The match is case-sensitive: a name ending in ".SAV" is loaded as a puzzle.
    if (fileName.ends_with(nonogram::kSavedGameExtension)) {
        nonogram::LoadSavedGame(fileName, board, view);
    } else {
        nonogram::LoadPuzzle(fileName, board, view);
    }
}

nonogram::Board LoadGameFile(const std::string& fileName) {
    nonogram::Board board;
    nonogram::BoardView view;
    LoadGameFile(fileName, board, view);
    return board;
}

int ReportError(const std::string& message) {
    // An error may quote a line of a file: on a terminal its control bytes are shown, not obeyed.
    std::cerr << "error: " << ShownOn(STDERR_FILENO, nonogram::ReportText(message)) << '\n';
    return kFailed;
}

std::string ReadWholeFile(const std::string& fileName) {
    nonogram::TextReader reader(fileName);
    std::string text;
    // An empty chunk marks the end of the text, so an empty file gives an empty string.
    for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk())
        text += chunk;
    reader.Close();
    return text;
}

void PrintGrid(std::ostream& out, const nonogram::Grid& grid) {
    for (int r = 0; r < grid.Height; ++r) {
        for (int c = 0; c < grid.Width; ++c) {
            // Grid coordinates start at 0, unlike the Board cells, which PrintBoard walks from 1.
            const auto cell = grid.At(c, r);
            out << (cell == nonogram::LineCell::Filled  ? '#'
                    : cell == nonogram::LineCell::Empty ? '.'
                                                        : '?');
        }
        out << '\n';
    }
}

bool TakeLimit(Args& args, std::optional<double>& limit) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--limit") continue;
        if (i + 1 >= args.size()) return false;
        char* end = nullptr;
        const double seconds = std::strtod(args[i + 1].c_str(), &end);
        // The empty check is needed because strtod leaves end at the terminator for an empty
        // string too. Writing !(seconds >= 0) instead of seconds < 0 also rejects NaN.
        if (args[i + 1].empty() || *end != '\0' || !(seconds >= 0)) return false;
        limit = seconds;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // Stops after the first match; a second --limit stays in args for the caller to notice.
        return true;
    }
    return true;
}

JKR_OPTION("--limit", "SECONDS",
           "stop the search after SECONDS seconds (a decimal number, 0 or more);\n"
           "without it the search takes as long as it needs");

int RunSolverCommand(const char* name, const Args& arguments, SolverReport print) {
    Args args = arguments;
    nonogram::SolveOptions options;
    if (!TakeLimit(args, options.TimeLimitSeconds))
        return UsageError(name, "--limit takes a number of seconds, 0 or more");
    // Only the file name may remain here: "--limit 5 --limit 9 FILE" still has three entries after
    // TakeLimit and is refused.
    if (args.size() != 1) return UsageError(name, "give --limit once");
    const nonogram::Clues clues = ReadPuzzleFile(args[0]).Clues;
    const nonogram::SolveResult result = nonogram::Solve(clues, options);
    print(clues, result);
    // A timeout counts as failure even when solutions were already found and printed.
    return result.Solutions.empty() || result.Verdict == nonogram::Verdict::TimedOut ? kFailed
                                                                                     : kOk;
}

}  // namespace jkr
