// jkr rate [--limit SECONDS] FILE: how hard a puzzle is for the solver: whether line logic alone
// solves it, how many rounds of line logic it takes, how many probes and search nodes the rest
// needs. Exit codes as for jkr solve.
#include <algorithm>
#include <iostream>

#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

const char* Difficulty(const nonogram::SolveResult& result) {
    if (result.verdict == nonogram::TVerdict::vdLineSolved) return result.stats.passes < 10 ? "easy" : "medium";
    if (result.verdict == nonogram::TVerdict::vdSearchSolved) return result.stats.nodes == 0 ? "hard" : "very hard";
    return "not a proper puzzle";
}

void PrintRating(const nonogram::Clues& clues, const nonogram::SolveResult& result) {
    const auto& cells = result.lineLogic.cells;
    const auto known = cells.size() - static_cast<std::size_t>(std::count(cells.begin(), cells.end(), nonogram::lcUnknown));
    std::cout << "size: " << clues.width << " x " << clues.height << '\n'
              << "verdict: " << nonogram::VerdictText(result.verdict) << '\n'
              << "line-solvable: " << (result.verdict == nonogram::TVerdict::vdLineSolved ? "yes" : "no") << '\n'
              << "line-logic passes: " << result.stats.passes << '\n'
              << "cells by line logic: " << known << " of " << cells.size() << '\n'
              << "line solves: " << result.stats.lineSolves << '\n'
              << "probes: " << result.stats.probes << '\n'
              << "search nodes: " << result.stats.nodes << '\n'
              << "difficulty: " << Difficulty(result) << '\n';
}

int RateCommand(const Args& args) { return RunSolverCommand("rate", args, PrintRating); }

}  // namespace

JKR_COMMAND("rate", "[--limit SECONDS] FILE", RateCommand);

}  // namespace jkr
