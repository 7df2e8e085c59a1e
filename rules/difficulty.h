// How hard a puzzle is to solve by hand: the rounds of line logic it takes, whether reasoning
// beyond single lines is needed (a probe: assume a cell, follow the lines, meet a contradiction),
// and the size of the board, summed up in one of four grades.
#pragma once

#include "rules/solver.h"

namespace nonogram {

enum class Grade { Easy, Medium, Hard, VeryHard };

// The grade as the player reads it: "лёгкий", "средний", "трудный", "очень трудный".
const char* GradeWord(Grade grade);

struct Difficulty {
    int LineRounds = 0;        // sweeps over all rows and columns until line logic stops
    bool LineSolved = false;   // line logic alone fills the grid
    int ProbeRounds = 0;       // rounds of probing over the cells line logic left open
    int Contradictions = 0;    // probes that ended in a contradiction and so fixed a cell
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

// Rates a puzzle whose solution is unique (Solve proves that; this does not look for a second
// solution). Clues that contradict each other rate as Grade::VeryHard with nothing solved.
Difficulty RateDifficulty(const Clues& clues);
// The same on the line logic and prober of `solver`, for a caller that rates many puzzles.
Difficulty RateDifficulty(const Clues& clues, Solver& solver);

}  // namespace nonogram
