// jkr generate --size WxH --density D --seed S OUT: writes a random puzzle with exactly one
// solution, which line logic alone finds, as a .jkr file, and prints its picture. The same
// arguments always give the same puzzle. D (0..1) is the share of filled cells the random start
// has; the repair that makes the puzzle solvable moves it, mostly upward for sparse pictures.
#include <charconv>
#include <iostream>
#include <string>

#include "model/board.h"
#include "model/errors.h"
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

int Generate(const Args& args) {
    int width = 0;
    int height = 0;
    double density = -1;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--size" && hasValue) {
            if (!ParseSize(args[++i], width, height)) return UsageError("generate");
        } else if (args[i] == "--density" && hasValue) {
            if (!ParseDensity(args[++i], density)) return UsageError("generate");
        } else if (args[i] == "--seed" && hasValue) {
            if (!ParseWhole(args[++i], seed)) return UsageError("generate");
            haveSeed = true;
        } else if (out.empty() && !args[i].starts_with("--")) {
            out = args[i];
        } else {
            return UsageError("generate");
        }
    }
    if (width == 0 || density < 0 || !haveSeed || out.empty()) return UsageError("generate");

    const nonogram::GeneratedPuzzle puzzle = nonogram::GeneratePuzzle(width, height, density, seed);
    try {
        nonogram::WritePuzzleFile(nonogram::CluesOfGrid(puzzle.picture), out);
    } catch (const nonogram::GameError& e) {
        return ReportError(e.what());
    }
    PrintGrid(std::cout, puzzle.picture);
    return kOk;
}

}  // namespace

JKR_COMMAND("generate", "--size WxH --density D --seed S OUT", Generate);

}  // namespace jkr
