// The puzzles that ship with the game: every picture in assets/puzzles (the default puzzle at the
// top, the others in one folder per grade) has one solution, the grade of its folder, a foothold,
// a board that fits the screen, a drawing of its own and a row in SOURCES.md, and is built into
// maps/ where the game's puzzle loader reads it; each folder runs from the least effort to the
// most, and the collection holds enough puzzles of each kind.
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
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tools/puzzles/collection.h"
#include "tools/puzzles/likeness.h"
#include "tools/puzzles/sources_file.h"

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

using puzzles::GradeFolder;

const GradeFolder* FolderOf(const Picture& picture) {
    return puzzles::GradeFolderNamed(picture.folder);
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
    return (folder ? kMaps / fs::path(reinterpret_cast<const char8_t*>(folder->Maps)) : kMaps) /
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

// A picture with what the rater makes of its clues.
struct Rated {
    Picture picture;
    Difficulty difficulty;
    Effort effort;
};

std::vector<Rated> RateAllPictures() {
    std::vector<Rated> rated;
    for (Picture& picture : ReadAllPictures()) {
        const Clues clues = CluesOfGrid(picture.grid);
        const Difficulty difficulty = RateDifficulty(clues);
        rated.push_back({std::move(picture), difficulty, EffortOf(clues, difficulty)});
    }
    return rated;
}

TEST(PuzzleCollection, EveryPictureHasOneSolutionTheGradeOfItsFolderAndAFoothold) {
    const std::vector<Picture> pictures = ReadAllPictures();
    ASSERT_FALSE(pictures.empty());
    std::map<int, fs::path> numbers;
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
        EXPECT_GE(difficulty.Foothold, kMinFoothold)
            << "line logic finds only " << difficulty.LineCells << " of "
            << picture.grid.Cells.size() << " cells from the empty grid";
        const GradeFolder* folder = FolderOf(picture);
        if (picture.number == puzzles::kDefaultNumber) {
            EXPECT_TRUE(picture.folder.empty()) << "the default puzzle stays at the top of maps";
            EXPECT_LE(difficulty.Grade, Grade::Medium)
                << "the default puzzle is the first a player meets";
        } else {
            ASSERT_NE(folder, nullptr) << "a puzzle lies in the folder of its grade";
            EXPECT_EQ(difficulty.Grade, folder->Grade) << GradeWord(difficulty.Grade);
        }
    }
}

// The numbers are the play order: 001 at the top, then grade by grade without a gap, and within
// a grade from the least effort to the most, so that the puzzle dialog, which lists a folder by
// its numbers, meets the player with the gentlest puzzle first.
TEST(PuzzleCollection, EachFolderRunsFromTheLeastEffortToTheMost) {
    std::vector<Rated> rated = RateAllPictures();
    std::sort(rated.begin(), rated.end(),
              [](const Rated& a, const Rated& b) { return a.picture.number < b.picture.number; });
    ASSERT_FALSE(rated.empty());
    EXPECT_EQ(rated.front().picture.number, puzzles::kDefaultNumber);
    const Rated* before = nullptr;
    for (const Rated& r : rated) {
        SCOPED_TRACE(r.picture.source.filename().string());
        if (before != nullptr) {
            EXPECT_EQ(r.picture.number, before->picture.number + 1) << "a gap in the numbers";
            const GradeFolder* earlier = FolderOf(before->picture);
            const GradeFolder* folder = FolderOf(r.picture);
            if (earlier != nullptr && folder != nullptr) {
                EXPECT_LE(earlier->Grade, folder->Grade)
                    << "numbered after " << before->picture.source.filename();
                if (earlier == folder) {
                    EXPECT_LE(before->effort, r.effort)
                        << "takes less effort than " << before->picture.source.filename();
                }
            }
        }
        before = &r;
    }
}

// "очень трудный" asks for more than a usual "трудный": more contradictions than the median of
// the hard ones, or a search.
TEST(PuzzleCollection, VeryHardPuzzlesNeedMoreThanTheMedianHardOne) {
    const std::vector<Rated> rated = RateAllPictures();
    std::vector<int> hard;
    for (const Rated& r : rated)
        if (r.difficulty.Grade == Grade::Hard) hard.push_back(r.difficulty.Contradictions);
    if (hard.empty()) GTEST_SKIP() << "no hard puzzle";
    std::sort(hard.begin(), hard.end());
    const double median =
        (hard[(hard.size() - 1) / 2] + hard[hard.size() / 2]) / 2.0;  // of an even count, the mean
    EXPECT_GE(kDeepContradictions, median) << "the threshold of deep lookahead";
    for (const Rated& r : rated) {
        if (r.difficulty.Grade != Grade::VeryHard || !r.difficulty.ProbeSolved) continue;
        EXPECT_GT(r.difficulty.Contradictions, median) << r.picture.source.filename();
    }
}

// The number of glyph pictures: the rows of the table of pictures rendered from fonts.
int FontGlyphRows() {
    const std::string sources = testing::ReadBytes(kPictures / "SOURCES.md");
    const std::vector<puzzles::SourceRow> rows = puzzles::ReadSourceRows(sources);
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& row) {
        return row.From == puzzles::Origin::FontGlyph;
    }));
}

TEST(PuzzleCollection, HoldsEnoughPuzzlesOfEachKind) {
    const std::vector<Rated> rated = RateAllPictures();
    int lookahead = 0, middleTier = 0, smallEasy = 0;
    for (const Rated& r : rated) {
        const Grid& grid = r.picture.grid;
        lookahead += !r.difficulty.LineSolved;
        middleTier += puzzles::InMiddleTier(grid.Width, grid.Height, r.difficulty);
        const GradeFolder* folder = FolderOf(r.picture);
        smallEasy += folder != nullptr && folder->Grade == Grade::Easy &&
                     r.difficulty.Grade == Grade::Easy && grid.Width <= 15 && grid.Height <= 15;
    }
    const int puzzles = static_cast<int>(rated.size());
    EXPECT_GE(puzzles, 300) << "puzzles in all";
    EXPECT_GE(lookahead, 100) << "puzzles that need lookahead beyond single lines";
    EXPECT_GE(middleTier, 50) << "puzzles of 15 to 30 cells a side that need one or two "
                                 "contradictions after line logic has found half of them";
    EXPECT_GE(smallEasy, 60) << "small easy puzzles (up to 15 x 15) in the first folder";
    EXPECT_LE(5 * FontGlyphRows(), puzzles) << "glyphs of fonts: at most a fifth";
}

// The credits say where each picture comes from: SOURCES.md has one row for each, of its number,
// title and size, and none for a picture that is not shipped.
TEST(PuzzleCollection, EveryPictureHasItsRowInTheSources) {
    const std::string sources = testing::ReadBytes(kPictures / "SOURCES.md");
    std::map<int, puzzles::SourceRow> rows;
    for (const puzzles::SourceRow& row : puzzles::ReadSourceRows(sources))
        EXPECT_TRUE(rows.emplace(row.Number, row).second) << "two rows of " << row.Number;
    for (const Picture& picture : ReadAllPictures()) {
        SCOPED_TRACE(picture.source.filename().string());
        const auto row = rows.find(picture.number);
        ASSERT_NE(row, rows.end()) << "no row in SOURCES.md";
        const std::string slug = picture.source.stem().string().substr(4);
        std::string title = slug;
        std::replace(title.begin(), title.end(), '-', ' ');
        EXPECT_EQ(row->second.Title, title);
        EXPECT_EQ(row->second.Size,
                  std::to_string(picture.grid.Width) + " x " + std::to_string(picture.grid.Height));
        EXPECT_FALSE(row->second.Source.empty());
        rows.erase(row);
    }
    for (const auto& [number, row] : rows)
        ADD_FAILURE() << "SOURCES.md has a row of " << number << " " << row.Title
                      << ", which is not shipped";
}

// The board (clue frame) as the game lays it out, 15 x (depth + cells) + 39 each way, must fit the
// play area, the screen less the button strip: for every puzzle on 1920 x 1080, for the default
// puzzle and the easy ones, which a new player meets first, on 1366 x 768 as well.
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
        if (!folder || folder->Grade == Grade::Easy) {
            EXPECT_TRUE(FitsScreen(clues, 1366, 768))
                << BoardWidth(clues) << " x " << BoardHeight(clues);
        }
    }
}

// No drawing is shipped twice: two pictures of one size differ in at least 5 % of their cells,
// and any two, reduced to 16 x 16 by area, in more than 34 of the 256.
TEST(PuzzleCollection, NoTwoPicturesAreTheSameDrawing) {
    const std::vector<Picture> pictures = ReadAllPictures();
    std::vector<puzzles::Drawing> drawings;
    for (const Picture& picture : pictures) drawings.emplace_back(picture.grid);
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            if (const auto why = puzzles::SameDrawing(drawings[a], drawings[b]))
                ADD_FAILURE() << pictures[a].source.filename() << " and "
                              << pictures[b].source.filename() << " are the same drawing (" << *why
                              << ")";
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
