// Random puzzles: random pictures at a given density, repaired until line logic alone solves
// them (and so has exactly one solution) and every line fits the Board's 12 clue positions.
#pragma once

#include <cstdint>
#include <random>

#include "rules/solver.h"

namespace nonogram {

// The generator's random numbers: std::mt19937_64, whose sequence the standard fixes, with
// distributions of our own, so that a seed gives the same puzzle with every library.
class PuzzleRandom {
  public:
    explicit PuzzleRandom(std::uint64_t seed) : engine_(seed) {}
    // Uniform in [0, 1), from the top 53 bits of one draw.
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Uniform in [0, n) for n >= 1, without modulo bias.
    std::uint64_t Below(std::uint64_t n);

  private:
    std::mt19937_64 engine_;
};

// A picture whose cells are filled independently with probability `density`.
Grid RandomGrid(int width, int height, double density, PuzzleRandom& random);

struct GeneratedPuzzle {
    Grid Picture;      // the one solution
    int Flips = 0;     // cells changed after the random start
    int Restarts = 0;  // fresh random starts after a repair that did not converge
};

// A picture of the size, near the density, whose clues line logic solves completely and whose
// lines have at most `maxRuns` runs. The same arguments always give the same picture.
GeneratedPuzzle GeneratePuzzle(int width, int height, double density, std::uint64_t seed,
                               int maxRuns = 12);

}  // namespace nonogram
