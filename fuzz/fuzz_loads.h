// The checks that the loader targets run on one input.
#pragma once

#include <cstdint>
#include <string_view>

namespace nonogram::fuzz {

// Writes the stored bytes as a puzzle file, loads it over a Board full of leftovers from an
// earlier game and compares Board, error and hand-offs with the model. A puzzle that loads is
// then saved with some marks and read back as a saved game, which must give the same game.
void CheckPuzzleLoad(std::string_view stored, std::uint64_t seed);

// The same for a saved-game file; a saved game that loads is saved again (over itself or to a
// new file) and must read back as the same game.
void CheckSavedGameLoad(std::string_view stored, std::uint64_t seed);

// The same checks on the loads and the save of texts in memory (no file, no work file): the
// stored bytes are read as the work file would hold them, a loaded game is saved into a text and
// read back from it.
void CheckPuzzleText(std::string_view stored, std::uint64_t seed);
void CheckSavedGameText(std::string_view stored, std::uint64_t seed);

std::uint64_t Hash(std::string_view bytes);

}  // namespace nonogram::fuzz
