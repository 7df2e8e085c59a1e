// jkr generate --size WxH --density D --seed S OUT: writes a random puzzle with exactly one
// solution, which line logic alone finds, as a .jkr file, and prints its picture. The same
// arguments always give the same puzzle. D (0..1) is the share of filled cells the random start
// has; the repair that makes the puzzle solvable moves it, mostly upward for sparse pictures.
#include <charconv>
#include <iostream>
#include <string>

#include "model/board.h"
#include "rules/board_clues.h"
#include "rules/generator.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

template <typename Number>
bool ParseWhole(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string::npos && ParseWhole(std::string_view(text).substr(0, x), width) &&
           ParseWhole(std::string_view(text).substr(x + 1), height) && width >= 1 &&
           width <= nonogram::kMaxColumns && height >= 1 && height <= nonogram::kMaxRows;
}

bool ParseDensity(const std::string& text, double& density) {
    std::size_t used = 0;
    try {
        density = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && density >= 0 && density <= 1;
}

JKR_OPTION("--size", "WxH", "the puzzle's columns and rows, 1x1 to 50x49");
JKR_OPTION("--density", "D", "the share of filled cells of the random start, 0 to 1");
JKR_OPTION("--seed", "S", "the seed of the random picture, a whole number 0 or more");

int Generate(const Args& args) {
    int width = 0;
    int height = 0;
    double density = -1;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    // The options with their values, then OUT.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--size" && !ParseSize(value, width, height))
            return UsageError("generate", "--size takes WxH, 1x1 to 50x49, not '" + value + "'");
        if (args[i] == "--density" && !ParseDensity(value, density))
            return UsageError("generate",
                              "--density takes a number from 0 to 1, not '" + value + "'");
        if (args[i] == "--seed") {
            if (!ParseWhole(value, seed))
                return UsageError("generate",
                                  "--seed takes a whole number, 0 or more, not '" + value + "'");
            haveSeed = true;
        }
    }
    if (width == 0) return UsageError("generate", "missing --size");
    if (density < 0) return UsageError("generate", "missing --density");
    if (!haveSeed) return UsageError("generate", "missing --seed");

    const nonogram::GeneratedPuzzle puzzle = nonogram::GeneratePuzzle(width, height, density, seed);
    nonogram::WritePuzzleFile(nonogram::CluesOfGrid(puzzle.Picture), args.back());
    PrintGrid(std::cout, puzzle.Picture);
    return kOk;
}

}  // namespace

JKR_COMMAND("generate", "--size WxH --density D --seed S OUT", Generate,
            "Writes a random puzzle with one solution, which line logic alone finds.\n\n"
            "The puzzle has at most 12 numbers a line; it goes to the puzzle file OUT, and its\n"
            "picture is printed. The same arguments always give the same file. The repair that\n"
            "makes the puzzle solvable moves the density (sparse starts end up near 0.5).");

}  // namespace jkr
