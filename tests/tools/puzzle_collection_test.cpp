// The puzzles that ship with the game: every picture in assets/puzzles (the default puzzle at the
// top, the others in one folder per grade) has one solution, the grade of its folder, a board
// that fits the screen, and is built into maps/ where the game's puzzle loader reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/board_view.h"
#include "model/puzzle_loader.h"
#include "rules/board_clues.h"
#include "rules/difficulty.h"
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
    std::string folder;  // the grade folder, empty for the default puzzle at the top
};

// The grade folders of assets/puzzles, their grades and their folders in maps/.
struct GradeFolder {
    const char* source;
    Grade grade;
    const char* maps;
};
constexpr GradeFolder kGradeFolders[] = {
    {"1-easy", Grade::Easy, "1 лёгкие"},
    {"2-medium", Grade::Medium, "2 средние"},
    {"3-hard", Grade::Hard, "3 трудные"},
    {"4-very-hard", Grade::VeryHard, "4 очень трудные"},
};

const GradeFolder* FolderOf(const Picture& picture) {
    for (const GradeFolder& folder : kGradeFolders)
        if (picture.folder == folder.source) return &folder;
    return nullptr;
}

// Reads "NNN-slug.txt": rows of '#' and '.', all of one width. Reports what is wrong.
::testing::AssertionResult ReadPicture(const fs::path& file, Picture& picture) {
    static const std::regex name("([0-9]{3})-[a-z0-9-]+\\.txt");
    std::smatch match;
    const std::string fileName = file.filename().string();
    if (!std::regex_match(fileName, match, name))
        return ::testing::AssertionFailure() << "bad file name";
    picture.source = file;
    picture.number = std::stoi(match[1].str());
    if (file.parent_path() != kPictures) picture.folder = file.parent_path().filename().string();

    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    if (rows.empty() || rows.size() > 49)
        return ::testing::AssertionFailure() << rows.size() << " rows";
    const std::size_t width = rows.front().size();
    if (width < 1 || width > 50) return ::testing::AssertionFailure() << "width " << width;

    picture.grid = Grid(static_cast<int>(width), static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].size() != width)
            return ::testing::AssertionFailure() << "row " << row + 1 << " differs in width";
        for (std::size_t column = 0; column < width; ++column) {
            const char cell = rows[row][column];
            if (cell != '#' && cell != '.')
                return ::testing::AssertionFailure() << "row " << row + 1 << " holds " << cell;
            picture.grid.At(static_cast<int>(column), static_cast<int>(row)) =
                cell == '#' ? LineCell::Filled : LineCell::Empty;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<fs::path> PictureFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kPictures))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The shipped file of a picture: maps/<grade folder>/"NNN (W X H).jkr", the default puzzle
// maps/"(W X H) - 1.jkr".
fs::path MapFile(const Picture& picture) {
    const GradeFolder* folder = FolderOf(picture);
    const std::string size = "(" + std::to_string(picture.grid.Width) + " X " +
                             std::to_string(picture.grid.Height) + ")";
    char number[16];
    std::snprintf(number, sizeof number, "%03d", picture.number);
    return (folder ? kMaps / fs::path(reinterpret_cast<const char8_t*>(folder->maps)) : kMaps) /
           (picture.number == 1 ? size + " - 1.jkr" : std::string(number) + " " + size + ".jkr");
}

// Loads a shipped puzzle with the game's loader, in a scratch directory for the work file.
Board LoadShipped(const fs::path& file) {
    testing::ScratchDir scratch;
    Board board;
    BoardView view;
    LoadPuzzle(file.string(), board, view);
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

TEST(PuzzleCollection, EveryPictureHasOneSolutionAndTheGradeOfItsFolder) {
    const std::vector<Picture> pictures = ReadAllPictures();
    ASSERT_GE(pictures.size(), 250u);
    std::map<int, fs::path> numbers;
    int beyondLines = 0, smallEasy = 0;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.source.filename().string());
        EXPECT_TRUE(numbers.emplace(picture.number, picture.source).second) << "number used twice";
        const Clues clues = CluesOfGrid(picture.grid);
        EXPECT_LE(MostRuns(clues.Columns), 12u) << "more column clues than the frame holds";
        EXPECT_LE(MostRuns(clues.Rows), 12u) << "more row clues than the frame holds";

        const SolveResult result =
            Solve(clues, SolveOptions{.TimeLimitSeconds = 60.0, .Probing = true});
        EXPECT_TRUE(result.Verdict == Verdict::LineSolved ||
                    result.Verdict == Verdict::SearchSolved)
            << VerdictText(result.Verdict);
        ASSERT_FALSE(result.Solutions.empty());
        EXPECT_EQ(result.Solutions.front(), picture.grid) << "the solution is not the picture";

        const Difficulty difficulty = RateDifficulty(clues);
        EXPECT_EQ(difficulty.LineSolved, result.Verdict == Verdict::LineSolved);
        const GradeFolder* folder = FolderOf(picture);
        if (picture.number == 1) {
            EXPECT_TRUE(picture.folder.empty()) << "the default puzzle stays at the top of maps";
            EXPECT_LE(difficulty.Grade, Grade::Medium)
                << "the default puzzle is the first a player meets";
        } else {
            ASSERT_NE(folder, nullptr) << "a puzzle lies in the folder of its grade";
            EXPECT_EQ(difficulty.Grade, folder->grade) << GradeWord(difficulty.Grade);
        }
        beyondLines += !difficulty.LineSolved;
        smallEasy += difficulty.Grade == Grade::Easy && picture.grid.Width <= 15 &&
                     picture.grid.Height <= 15;
    }
    EXPECT_GE(beyondLines, 40) << "puzzles that need probing beyond single lines";
    EXPECT_GE(smallEasy, 60) << "small easy puzzles to start with";
}

// The board (clue frame) as the game lays it out, 15 x (depth + cells) + 39 each way, must fit the
// play area, the screen less the button strip: for every puzzle on 1920 x 1080, for the two
// easier grades on 1366 x 768 as well.
TEST(PuzzleCollection, EveryBoardFitsThePlayArea) {
    struct Case {
        Clues clues;
        int screenWidth, screenHeight;
        bool fits;
    };
    auto square = [](int side, int runs) {
        Clues clues{side, side, std::vector<LineClue>(side), std::vector<LineClue>(side)};
        clues.Columns[0] = clues.Rows[0] = LineClue(static_cast<std::size_t>(runs), 1);
        return clues;
    };
    // 15 x (12 + 49) + 39 = 954 high; 15 x (1 + 30) + 39 = 504; widths alike.
    const Case cases[] = {
        {square(49, 12), 1920, 1080, true},
        {square(49, 12), 1366, 768, false},
        {square(30, 1), 1366, 768, true},
        {square(30, 1), 694, 504, true},  // 504 wide board, 694 - 190 = 504 play area
        {square(30, 1), 693, 504, false},
        {square(30, 1), 694, 503, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitsScreen(c.clues, c.screenWidth, c.screenHeight), c.fits)
            << c.clues.Width << " on " << c.screenWidth << " x " << c.screenHeight;
    }

    for (const Picture& picture : ReadAllPictures()) {
        SCOPED_TRACE(picture.source.filename().string());
        const Clues clues = CluesOfGrid(picture.grid);
        EXPECT_TRUE(FitsScreen(clues, 1920, 1080))
            << BoardWidth(clues) << " x " << BoardHeight(clues);
        const GradeFolder* folder = FolderOf(picture);
        if (!folder || folder->grade <= Grade::Medium) {
            EXPECT_TRUE(FitsScreen(clues, 1366, 768))
                << BoardWidth(clues) << " x " << BoardHeight(clues);
        }
    }
}

// No picture is shipped twice: two pictures of one size differ in at least 5 % of their cells.
TEST(PuzzleCollection, NoTwoPicturesAreAlike) {
    const std::vector<Picture> pictures = ReadAllPictures();
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            const Grid& first = pictures[a].grid;
            const Grid& second = pictures[b].grid;
            if (first.Width != second.Width || first.Height != second.Height) continue;
            int differ = 0;
            for (std::size_t i = 0; i < first.Cells.size(); ++i)
                differ += first.Cells[i] != second.Cells[i];
            EXPECT_GE(differ * 20, static_cast<int>(first.Cells.size()))
                << pictures[a].source.filename() << " and " << pictures[b].source.filename()
                << " differ in " << differ << " cells";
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
        EXPECT_EQ(board.GridWidth, picture.grid.Width);
        EXPECT_EQ(board.GridHeight, picture.grid.Height);
        const Clues clues = CluesFromBoard(board);
        const Clues expected = CluesOfGrid(picture.grid);
        EXPECT_EQ(clues.Columns, expected.Columns);
        EXPECT_EQ(clues.Rows, expected.Rows);
    }
}

TEST(PuzzleCollection, DefaultPuzzleForSavedGamesIsShipped) {
    if (!kShipsMaps) GTEST_SKIP() << "this build does not put the program folder together";
    const Board board = LoadShipped(kMaps / "(15 X 20) - 1.jkr");
    EXPECT_EQ(board.GridWidth, 15);
    EXPECT_EQ(board.GridHeight, 20);
    EXPECT_EQ(Solve(CluesFromBoard(board)).Verdict, Verdict::LineSolved);
    EXPECT_TRUE(fs::exists(kMaps / fs::path(u8"1 лёгкие")))
        << "the easy puzzles' folder comes first";
}

TEST(PuzzleCollection, SizesSpreadFromFiveByFiveToFullGrid) {
    int small = 0, large = 0, full = 0;
    for (const Picture& picture : ReadAllPictures()) {
        const int side = std::max(picture.grid.Width, picture.grid.Height);
        small += side <= 10;
        large += side >= 41;
        full += picture.grid.Width == 50 && picture.grid.Height == 49;
    }
    EXPECT_GE(small, 10);
    EXPECT_GE(large, 10);
    EXPECT_GE(full, 3);
    const auto sizes = [](const Picture& p) { return std::pair(p.grid.Width, p.grid.Height); };
    const std::vector<Picture> pictures = ReadAllPictures();
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                            [&](const Picture& p) { return sizes(p) == std::pair(5, 5); }));
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                            [&](const Picture& p) { return sizes(p) == std::pair(50, 49); }));
}

}  // namespace
}  // namespace nonogram
