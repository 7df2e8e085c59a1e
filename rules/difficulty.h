// How hard a puzzle is to solve by hand: the rounds of line logic it takes, how much of the grid
// line logic finds from the empty grid (the foothold), whether reasoning beyond single lines is
// needed (a probe: assume a cell, follow the lines, meet a contradiction) and how much of it,
// summed up in one of four grades:
//   Easy      line logic alone, at most 225 cells and 8 rounds;
//   Medium    line logic alone, a longer or larger puzzle (size alone never grades harder);
//   Hard      lookahead: probing finishes what line logic leaves, with a foothold and at most
//             kDeepContradictions contradictions;
//   VeryHard  deep lookahead: more contradictions than that, no foothold, or probing does not
//             finish it (a search is needed).
#pragma once

#include <compare>

#include "rules/solver.h"

namespace nonogram {

enum class Grade { Easy, Medium, Hard, VeryHard };

// The least share of the cells that line logic must find from the empty grid for a puzzle that
// needs lookahead to be "трудный" rather than "очень трудный"; every shipped puzzle has it.
inline constexpr double kMinFoothold = 0.10;
// The most contradictions a "трудный" puzzle takes; one more and the lookahead is deep.
inline constexpr int kDeepContradictions = 10;

// The grade as the player reads it: "лёгкий", "средний", "трудный", "очень трудный".
const char* GradeWord(Grade grade);

struct Difficulty {
    int LineRounds = 0;        // sweeps over all rows and columns until line logic stops
    bool LineSolved = false;   // line logic alone fills the grid
    int LineCells = 0;         // the cells line logic alone fixes from the empty grid
    double Foothold = 0.0;     // their share of all cells, 0 to 1 (1 when LineSolved)
    int ProbeRounds = 0;       // rounds of probing over the cells line logic left open
    int Contradictions = 0;    // probes that ended in a contradiction and so fixed a cell
    long long Probes = 0;      // the probes made: a value assumed for a cell and followed
    bool ProbeSolved = false;  // line logic with probing fills the grid (true when LineSolved)
    int BoardWidth = 0;        // the clue frame in pixels: 15 x (left depth + width) + 39
    int BoardHeight = 0;       // and 15 x (top depth + height) + 39
    nonogram::Grade Grade = nonogram::Grade::VeryHard;
};

// The clue frame of a puzzle in pixels, as the game lays it out.
int BoardWidth(const Clues& clues);
int BoardHeight(const Clues& clues);

// Whether the board fits the play area of a screen: its width less the 190-pixel button strip,
// and its full height.
bool FitsScreen(const Clues& clues, int screenWidth, int screenHeight);

// How much solving a puzzle takes, for the order of the puzzles within a grade: the least first.
// Line logic alone: by its rounds, then by the cells; lookahead: whether a search is needed, then
// by the contradictions and the probes it takes, then as line logic.
struct Effort {
    bool NeedsSearch = false;
    int Contradictions = 0;
    long long Probes = 0;
    int LineRounds = 0;
    int Cells = 0;
    friend auto operator<=>(const Effort&, const Effort&) = default;
};

Effort EffortOf(const Clues& clues, const Difficulty& difficulty);

// Rates a puzzle whose solution is unique (Solve proves that; this does not look for a second
// solution). Clues that contradict each other rate as Grade::VeryHard with nothing solved.
Difficulty RateDifficulty(const Clues& clues);
// The same on the line logic and prober of `solver`, for a caller that rates many puzzles.
Difficulty RateDifficulty(const Clues& clues, Solver& solver);

}  // namespace nonogram
