// The puzzles that ship with the game: every picture in assets/puzzles has one solution that
// line logic alone reaches, and is built into maps/ where the game's puzzle loader reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/dialog_file_names.h"
#include "model/null_board_view.h"
#include "model/puzzle_loader.h"
#include "rules/board_clues.h"
#include "rules/solver.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::path(SOURCE_DIR) / "assets" / "puzzles";
const fs::path kMaps = fs::path(GAME_DIR) / "maps";

struct Picture {
    fs::path source;
    int number = 0;
    Grid grid;
};

// Reads "NNN-slug.txt": rows of '#' and '.', all of one width. Reports what is wrong.
::testing::AssertionResult ReadPicture(const fs::path& file, Picture& picture) {
    static const std::regex name("([0-9]{3})-[a-z0-9-]+\\.txt");
    std::smatch match;
    const std::string fileName = file.filename().string();
    if (!std::regex_match(fileName, match, name)) return ::testing::AssertionFailure() << "bad file name";
    picture.source = file;
    picture.number = std::stoi(match[1].str());

    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    if (rows.empty() || rows.size() > 49) return ::testing::AssertionFailure() << rows.size() << " rows";
    const std::size_t width = rows.front().size();
    if (width < 1 || width > 50) return ::testing::AssertionFailure() << "width " << width;

    picture.grid = Grid(static_cast<int>(width), static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].size() != width) return ::testing::AssertionFailure() << "row " << row + 1 << " differs in width";
        for (std::size_t column = 0; column < width; ++column) {
            const char cell = rows[row][column];
            if (cell != '#' && cell != '.') return ::testing::AssertionFailure() << "row " << row + 1 << " holds " << cell;
            picture.grid.At(static_cast<int>(column), static_cast<int>(row)) = cell == '#' ? lcFilled : lcEmpty;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<fs::path> PictureFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kPictures))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The shipped file of a picture: maps/"(W X H) - N.jkr".
fs::path MapFile(const Picture& picture) {
    return kMaps / ("(" + std::to_string(picture.grid.width) + " X " + std::to_string(picture.grid.height) + ") - " +
                    std::to_string(picture.number) + ".jkr");
}

// Loads a shipped puzzle with the game's loader, in a scratch directory for the work file.
Board LoadShipped(const fs::path& file) {
    testing::ScratchDir scratch;
    Board board;
    NullBoardView view;
    DialogFileNames dialogs;
    dialogs.OpenDialogNew = file.string();
    Button2Click(board, view, dialogs);
    EXPECT_FALSE(fs::exists(scratch.path() / "1.lll")) << "the loader left its work file behind";
    return board;
}

std::vector<Picture> ReadAllPictures() {
    std::vector<Picture> pictures;
    for (const fs::path& file : PictureFiles()) {
        Picture picture;
        EXPECT_TRUE(ReadPicture(file, picture)) << file;
        pictures.push_back(picture);
    }
    return pictures;
}

std::size_t MostRuns(const std::vector<LineClue>& lines) {
    std::size_t most = 0;
    for (const LineClue& line : lines) most = std::max(most, line.size());
    return most;
}

TEST(PuzzleCollection, EveryPictureHasOneSolutionThatLineLogicReaches) {
    const std::vector<Picture> pictures = ReadAllPictures();
    ASSERT_GE(pictures.size(), 150u);
    std::map<int, fs::path> numbers;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.source.filename().string());
        EXPECT_TRUE(numbers.emplace(picture.number, picture.source).second) << "number used twice";
        const Clues clues = CluesOfGrid(picture.grid);
        EXPECT_LE(MostRuns(clues.columns), 12u) << "more column clues than the frame holds";
        EXPECT_LE(MostRuns(clues.rows), 12u) << "more row clues than the frame holds";

        const SolveResult result = Solve(clues, SolveOptions{.timeLimitSeconds = 10.0, .probing = true});
        EXPECT_EQ(result.verdict, TVerdict::vdLineSolved) << VerdictText(result.verdict);
        ASSERT_FALSE(result.solutions.empty());
        EXPECT_EQ(result.solutions.front(), picture.grid) << "the solution is not the picture";
    }
}

#ifdef SHIPS_PUZZLE_MAPS
constexpr bool kShipsMaps = true;
#else
constexpr bool kShipsMaps = false;
#endif

TEST(PuzzleCollection, EveryPictureIsShippedAndLoadsWithItsClues) {
    if (!kShipsMaps) GTEST_SKIP() << "this build does not put the program folder together";
    for (const Picture& picture : ReadAllPictures()) {
        SCOPED_TRACE(picture.source.filename().string());
        const fs::path shipped = MapFile(picture);
        ASSERT_TRUE(fs::exists(shipped)) << shipped << " is not built";
        const Board board = LoadShipped(shipped);
        EXPECT_EQ(board.GridWidth, picture.grid.width);
        EXPECT_EQ(board.GridHeight, picture.grid.height);
        const Clues clues = CluesFromBoard(board);
        const Clues expected = CluesOfGrid(picture.grid);
        EXPECT_EQ(clues.columns, expected.columns);
        EXPECT_EQ(clues.rows, expected.rows);
    }
}

TEST(PuzzleCollection, DefaultPuzzleForSavedGamesIsShipped) {
    if (!kShipsMaps) GTEST_SKIP() << "this build does not put the program folder together";
    const Board board = LoadShipped(kMaps / "(15 X 20) - 1.jkr");
    EXPECT_EQ(board.GridWidth, 15);
    EXPECT_EQ(board.GridHeight, 20);
    EXPECT_EQ(Solve(CluesFromBoard(board)).verdict, TVerdict::vdLineSolved);
}

TEST(PuzzleCollection, SizesSpreadFromFiveByFiveToFullGrid) {
    int small = 0, large = 0, full = 0;
    for (const Picture& picture : ReadAllPictures()) {
        const int side = std::max(picture.grid.width, picture.grid.height);
        small += side <= 10;
        large += side >= 41;
        full += picture.grid.width == 50 && picture.grid.height == 49;
    }
    EXPECT_GE(small, 10);
    EXPECT_GE(large, 10);
    EXPECT_GE(full, 3);
}

}  // namespace
}  // namespace nonogram
