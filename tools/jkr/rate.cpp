// jkr rate [--limit SECONDS] FILE: how hard a puzzle is: whether its solution is unique, how many
// rounds of line logic it takes, whether probing (assume a cell, meet a contradiction) or a
// search is needed beyond that, the board's size on screen, and the grade a player sees.
// Exit codes as for jkr solve.
#include <algorithm>
#include <iostream>

#include "rules/difficulty.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

void PrintRating(const nonogram::Clues& clues, const nonogram::SolveResult& result) {
    const auto& cells = result.lineLogic.cells;
    const auto known = cells.size() - static_cast<std::size_t>(std::count(
                                          cells.begin(), cells.end(), nonogram::lcUnknown));
    const bool unique = result.verdict == nonogram::TVerdict::vdLineSolved ||
                        result.verdict == nonogram::TVerdict::vdSearchSolved;
    const nonogram::Difficulty d = nonogram::RateDifficulty(clues);
    std::cout << "size: " << clues.width << " x " << clues.height << '\n'
              << "board: " << d.boardWidth << " x " << d.boardHeight << " pixels\n"
              << "verdict: " << nonogram::VerdictText(result.verdict) << '\n'
              << "line-solvable: " << (d.lineSolved ? "yes" : "no") << '\n'
              << "line-logic rounds: " << d.lineRounds << '\n'
              << "cells by line logic: " << known << " of " << cells.size() << '\n'
              << "probe rounds: " << d.probeRounds << '\n'
              << "contradictions: " << d.contradictions << '\n'
              << "probing solves: " << (d.probeSolved ? "yes" : "no") << '\n'
              << "solver line solves: " << result.stats.lineSolves << '\n'
              << "solver probes: " << result.stats.probes << '\n'
              << "search nodes: " << result.stats.nodes << '\n'
              << "grade: " << (unique ? nonogram::GradeWord(d.grade) : "not a proper puzzle")
              << '\n';
}

int RateCommand(const Args& args) { return RunSolverCommand("rate", args, PrintRating); }

}  // namespace

JKR_COMMAND("rate", "[--limit SECONDS] FILE", RateCommand,
            "Rates a puzzle: what solving it takes and its grade.\n\n"
            "Prints whether line logic alone solves it, its rounds of line logic, the probes and\n"
            "contradictions the rest needs, the search it took and the grade: \"лёгкий\",\n"
            "\"средний\", \"трудный\" or \"очень трудный\" (\"not a proper puzzle\" when the\n"
            "solution is not unique). Exit codes as for solve.");

}  // namespace jkr
