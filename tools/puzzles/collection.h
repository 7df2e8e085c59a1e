// The puzzle collection as its authors keep it: one picture a puzzle, "NNN-slug.txt", the
// default puzzle (number 1) at the top of assets/puzzles and every other picture in the folder
// of its grade. What the collection's checks and its arranging share: the grade folders, the
// reading of the pictures, and what makes a puzzle part of the middle tier.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rules/difficulty.h"
#include "rules/solver.h"

namespace puzzles {

// The grade folders of assets/puzzles, in play order, with their grades and their folders in the
// game's maps/ (named in the game's language, so that the puzzle dialog lists them in order).
struct GradeFolder {
    const char* Source;  // "1-easy"
    nonogram::Grade Grade;
    const char* Maps;  // "1 лёгкие"
};
inline constexpr GradeFolder kGradeFolders[] = {
    {"1-easy", nonogram::Grade::Easy, "1 лёгкие"},
    {"2-medium", nonogram::Grade::Medium, "2 средние"},
    {"3-hard", nonogram::Grade::Hard, "3 трудные"},
    {"4-very-hard", nonogram::Grade::VeryHard, "4 очень трудные"},
};

const GradeFolder& FolderOfGrade(nonogram::Grade grade);
// The grade folder of that name, nullptr for any other name.
const GradeFolder* GradeFolderNamed(std::string_view source);

// The default puzzle: the first a player meets, at the top of maps/ under the name the game
// loads it by when it reads a saved game.
inline constexpr int kDefaultNumber = 1;

struct Picture {
    std::filesystem::path File;
    int Number = 0;
    std::string Slug;    // the file name between "NNN-" and ".txt"
    std::string Folder;  // the grade folder it lies in, empty at the top
    nonogram::Grid Grid;

    std::string Title() const;  // the slug with blanks for its dashes: "fir tree"
    std::string Size() const;   // "15 x 20", width first
};

// "NNN-slug.txt", the number in three digits at least.
std::string PictureFileName(int number, std::string_view slug);

// Reads every picture of the collection in `root`: "NNN-slug.txt" (digits, a dash, lower-case
// letters, digits and dashes) at the top and in the grade folders. Returns them ordered by
// number; what cannot be read (a bad name, a picture the game cannot show, a folder of another
// name holding pictures) is left out and told in `problems`, one line each.
std::vector<Picture> ReadCollection(const std::filesystem::path& root,
                                    std::vector<std::string>& problems);

// The step between the line-logic grades and the hard ones: a puzzle of 15 to 30 cells a side
// that needs lookahead, but only one or two contradictions after line logic has found at least
// half of it.
inline constexpr int kMiddleTierSmallestSide = 15;
inline constexpr int kMiddleTierLargestSide = 30;
inline constexpr int kMiddleTierMostContradictions = 2;
inline constexpr double kMiddleTierFoothold = 0.5;
bool InMiddleTier(int width, int height, const nonogram::Difficulty& difficulty);

}  // namespace puzzles
