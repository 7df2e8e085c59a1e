// jkr rate [--limit SECONDS] FILE: how hard a puzzle is: whether its solution is unique, how many
// rounds of line logic it takes and how much of the grid it finds from the empty grid (the
// foothold), whether probing (assume a cell, meet a contradiction) or a search is needed beyond
// that, the board's size on screen, and the grade a player sees. A puzzle that the game's Board
// cannot hold is rated all the same; its board line says why the game cannot show it. Exit codes
// as for jkr solve.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <string>

#include "rules/difficulty.h"
#include "rules/non_format.h"
#include "tools/jkr/game_file.h"
#include "tools/jkr/puzzle_files.h"

namespace jkr {
namespace {

// "84 x 129 pixels", or why the game cannot show the puzzle.
std::string BoardLine(const nonogram::Clues& clues, const nonogram::Difficulty& d) {
    const std::string misfit = nonogram::WhyNotOnBoard(clues);
    if (!misfit.empty()) return "does not fit the game: " + misfit;
    return std::to_string(d.BoardWidth) + " x " + std::to_string(d.BoardHeight) + " pixels";
}

void PrintRating(const nonogram::Clues& clues, const nonogram::SolveResult& result) {
    const auto& cells = result.LineLogic.Cells;
    const auto known = cells.size() - static_cast<std::size_t>(std::count(
                                          cells.begin(), cells.end(), nonogram::LineCell::Unknown));
    const bool unique = result.Verdict == nonogram::Verdict::LineSolved ||
                        result.Verdict == nonogram::Verdict::SearchSolved;
    const nonogram::Difficulty d = nonogram::RateDifficulty(clues);
    std::cout << "size: " << clues.Width << " x " << clues.Height << '\n'
              << "board: " << BoardLine(clues, d) << '\n'
              << "verdict: " << nonogram::VerdictText(result.Verdict) << '\n'
              << "line-solvable: " << (d.LineSolved ? "yes" : "no") << '\n'
              << "line-logic rounds: " << d.LineRounds << '\n'
              << "cells by line logic: " << known << " of " << cells.size() << '\n'
              << "foothold: " << std::fixed << std::setprecision(1) << 100.0 * d.Foothold << " %\n"
              << "probe rounds: " << d.ProbeRounds << '\n'
              << "contradictions: " << d.Contradictions << '\n'
              << "probes tried: " << d.Probes << '\n'
              << "probing solves: " << (d.ProbeSolved ? "yes" : "no") << '\n'
              << "solver line solves: " << result.Stats.LineSolves << '\n'
              << "solver probes: " << result.Stats.Probes << '\n'
              << "search nodes: " << result.Stats.Nodes << '\n'
              << "grade: " << (unique ? nonogram::GradeWord(d.Grade) : "not a proper puzzle")
              << '\n';
}

int RateCommand(const Args& args) { return RunSolverCommand("rate", args, PrintRating); }

}  // namespace

JKR_COMMAND("rate", "[--limit SECONDS] FILE", RateCommand,
            "Rates a puzzle: what solving it takes and its grade.\n\n"
            "Prints whether line logic alone solves it, its rounds of line logic, the foothold\n"
            "(the share of the cells line logic finds from the empty grid), the probes and\n"
            "contradictions the rest needs, the search it took and the grade (\"not a proper\n"
            "puzzle\" when the solution is not unique):\n"
            "  лёгкий         line logic alone, at most 225 cells and 8 rounds\n"
            "  средний        line logic alone, a longer or larger puzzle\n"
            "  трудный        probing finishes it, with a foothold of at least 10 % and at most\n"
            "                 10 contradictions\n"
            "  очень трудный  more contradictions, less foothold, or probing is not enough\n"
            "Exit codes as for solve.\n\n"
            "The board line gives the board's size on screen in pixels; for a puzzle the game\n"
            "cannot hold (over 50 columns or 49 rows, over 12 numbers in a line, a number over\n"
            "50) it says \"does not fit the game\" and why. Such a puzzle is graded all the same,\n"
            "by the same rules.\n\n" JKR_PUZZLE_FILE_HELP);

}  // namespace jkr
