// jkr repair [--limit SECONDS] PICTURE: an authoring aid for pictures drawn from clip art. While
// the picture's clues have a second solution, flips one cell where the two solutions differ,
// the one that blends in best (a lone cell on an edge rather than one inside a shape), so that
// the second solution is ruled out. Prints the picture on standard output and each flip on
// standard error. Exit kOk when the result has one solution, kFailed otherwise.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/jkr/game_file.h"
#include "tools/jkr/picture_source.h"

namespace jkr {
namespace {

constexpr int kMostFlips = 400;

bool Filled(const nonogram::Grid& grid, int c, int r) {
    return c >= 0 && r >= 0 && c < grid.Width && r < grid.Height &&
           grid.At(c, r) == nonogram::LineCell::Filled;
}

// How many of the eight neighbours differ from the cell: flipping it then changes the outline
// least.
int Blend(const nonogram::Grid& grid, int c, int r) {
    int differ = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr || dc) && Filled(grid, c + dc, r + dr) != Filled(grid, c, r)) ++differ;
    return differ;
}

int RepairCommand(const Args& arguments) {
    Args args = arguments;
    std::optional<double> limit = 20.0;
    if (!TakeLimit(args, limit) || args.size() != 1) return UsageError("repair");
    std::ifstream in(args[0], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Picture picture;
    try {
        picture = ParsePicture(text.str());
    } catch (const PictureError& e) {
        std::cerr << "jkr repair: " << args[0] << ": " << e.what() << '\n';
        return kFailed;
    }
    nonogram::Grid& grid = picture.Grid;
    nonogram::Solver solver;  // one for every flip
    for (int flips = 0;; ++flips) {
        const nonogram::SolveResult result =
            solver.Solve(nonogram::CluesOfGrid(grid), {.TimeLimitSeconds = limit, .Probing = true});
        if (result.Verdict == nonogram::Verdict::LineSolved ||
            result.Verdict == nonogram::Verdict::SearchSolved) {
            std::cerr << "flips: " << flips << " (" << nonogram::VerdictText(result.Verdict)
                      << ")\n";
            PrintGrid(std::cout, grid);
            return kOk;
        }
        if (result.Verdict != nonogram::Verdict::Multiple || flips >= kMostFlips) {
            std::cerr << "jkr repair: gave up after " << flips
                      << " flips: " << nonogram::VerdictText(result.Verdict) << '\n';
            PrintGrid(std::cout, grid);
            return kFailed;
        }
        const nonogram::Grid& other =
            result.Solutions[0] == grid ? result.Solutions[1] : result.Solutions[0];
        int bestC = -1, bestR = -1, best = -1;
        for (int r = 0; r < grid.Height; ++r)
            for (int c = 0; c < grid.Width; ++c) {
                if ((other.At(c, r) == nonogram::LineCell::Filled) == Filled(grid, c, r)) continue;
                const int blend = Blend(grid, c, r);
                if (blend > best) best = blend, bestC = c, bestR = r;
            }
        if (bestC < 0) return kFailed;
        grid.At(bestC, bestR) =
            Filled(grid, bestC, bestR) ? nonogram::LineCell::Empty : nonogram::LineCell::Filled;
        std::cerr << "flip " << bestC + 1 << "," << bestR + 1 << '\n';
    }
}

}  // namespace

JKR_COMMAND(
    "repair", "[--limit SECONDS] PICTURE", RepairCommand,
    "Flips cells of a picture until its clues have one solution (an authoring aid).\n\n"
    "Prints the picture and each flip. Exit 0 when the result has one solution, 1 otherwise.");

}  // namespace jkr
