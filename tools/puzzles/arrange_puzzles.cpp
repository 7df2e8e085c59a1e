// arrange_puzzles: puts the puzzle collection in play order, for its authors.
//
//   arrange_puzzles [--dry-run] [--limit SECONDS] [--jobs N] PUZZLES_FOLDER
//
// Rates every picture of PUZZLES_FOLDER (assets/puzzles: NNN-slug.txt at the top and in the
// grade folders 1-easy, 2-medium, 3-hard, 4-very-hard) from its clues, as jkr rate does, moves
// each into the folder of its grade and numbers them all in play order: 001, the default puzzle,
// stays at the top; then grade by grade, from the least effort to the most (line logic by its
// rounds and then the size, lookahead by the contradictions and probes it takes), so that each
// folder of maps/ lists the gentlest puzzle first. The rows of SOURCES.md follow the numbers;
// the rows of the authors' NOTES-*.md beside it are folded into its tables and the notes files
// removed. It prints the plan (each picture's new number, folder, size and effort), what the
// collection holds (per grade, per size, per origin, the lookahead and middle tier) and what
// the collection's test would find wrong (no foothold, too large for 1920 x 1080, the same
// drawing twice).
//
// With --dry-run it only prints. A picture that cannot be read, has not exactly one solution
// (within SECONDS, 60 unless given, for each), or whose origin neither SOURCES.md nor a note
// tells, stops it before anything is changed (exit 1). Exit 2 for wrong arguments.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rules/board_clues.h"
#include "rules/difficulty.h"
#include "rules/solver.h"
#include "tools/puzzles/collection.h"
#include "tools/puzzles/likeness.h"
#include "tools/puzzles/sources_file.h"

namespace {

namespace fs = std::filesystem;

// The screen that FitsScreen measures each picture's clues against; a picture that does not fit
// earns a warning and does not stop the run.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kMostNumber = 999;  // the names hold three digits

// What the command line asks for. An empty Folder means that none was given, which ParseOptions
// refuses, and Jobs of 0 leaves the number of threads to Run.
struct Options {
    bool DryRun = false;
    double Limit = 60.0;
    int Jobs = 0;
    fs::path Folder;
};

// One picture on its way through the run: RateAll fills everything down to Fits, Arrange then sets
// NewNumber and NewFile, and MovePictures carries them out. Picture keeps the old number and file
// throughout, because the rows and notes are looked up by the old number. The verdict starts as
// TimedOut, which Unique does not accept.
struct Rated {
    puzzles::Picture Picture;
    nonogram::Verdict Verdict = nonogram::Verdict::TimedOut;
    nonogram::Difficulty Difficulty;
    nonogram::Effort Effort;
    bool Fits = false;
    int NewNumber = 0;
    fs::path NewFile;
};

int Usage(const std::string& message) {
    std::cerr << "arrange_puzzles: " << message << "\n"
              << "usage: arrange_puzzles [--dry-run] [--limit SECONDS] [--jobs N] PUZZLES_FOLDER\n";
    return 2;
}

// Reads the arguments from left to right, so a repeated option takes its last value. On the first
// wrong argument it returns nothing and leaves the reason in `error`, which main prints above the
// usage line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps `i` onto the option's value, so the loop does not read it again as an argument of
        // its own; null when the option comes last.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--dry-run") {
            options.DryRun = true;
        } else if (arg == "--limit" || arg == "--jobs") {
            const char* text = value();
            char* end = nullptr;
            const double number = text ? std::strtod(text, &end) : 0.0;
            // The whole text must be a number: "5x" stops at the x and is refused. An empty text
            // leaves `end` at its terminator but gives 0, which the last test refuses.
            if (!text || *end != '\0' || number <= 0) {
                error = arg + " takes a number above 0";
                return std::nullopt;
            }
            if (arg == "--limit") {
                options.Limit = number;
            } else {
                options.Jobs = static_cast<int>(number);
            }
        } else if (arg.starts_with("--") || !options.Folder.empty()) {
            // Reached by an unknown option and by a second folder alike, as only one folder is
            // taken.
            error = "wrong argument " + arg;
            return std::nullopt;
        } else {
            options.Folder = arg;
        }
    }
    if (options.Folder.empty()) {
        error = "no PUZZLES_FOLDER";
        return std::nullopt;
    }
    return options;
}

// Solves and rates every picture, on `jobs` threads.
std::vector<Rated> RateAll(const std::vector<puzzles::Picture>& pictures, double limit, int jobs) {
    // Sized before the threads start, so the vector never reallocates under them. Each thread
    // writes only the elements whose index it drew, which needs no lock, and the result keeps the
    // order of `pictures`.
    std::vector<Rated> rated(pictures.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Drawing an index and advancing the counter is one atomic step, so no picture is rated
        // twice, and a thread held up by a hard picture leaves the rest to the others. A thread
        // ends when it draws an index past the last picture.
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            Rated& r = rated[i];
            r.Picture = pictures[i];
            const nonogram::Clues clues = nonogram::CluesOfGrid(r.Picture.Grid);
            // The time limit holds for this one solve, not for the whole run. The rating below is
            // made whatever the verdict, so that the plan can also show a picture that Run will
            // refuse.
            r.Verdict =
                nonogram::Solve(clues, {.TimeLimitSeconds = limit, .Probing = true}).Verdict;
            r.Difficulty = nonogram::RateDifficulty(clues);
            r.Effort = nonogram::EffortOf(clues, r.Difficulty);
            r.Fits = nonogram::FitsScreen(clues, kScreenWidth, kScreenHeight);
        }
    };
    std::vector<std::thread> threads;
    // `jobs` must be at least 1, or nothing is rated and the elements keep their defaults; Run
    // sees to that. The joins come before the return because the threads work on this function's
    // locals.
    for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    return rated;
}

// The two verdicts that mean exactly one solution, by line logic or by search. Any other verdict,
// running out of time included, becomes an error in Run.
bool Unique(nonogram::Verdict verdict) {
    return verdict == nonogram::Verdict::LineSolved || verdict == nonogram::Verdict::SearchSolved;
}

// The picture's name in messages and in the plan: the folder and file name, or the file name alone
// for a picture at the top. It is built from the old place, even after Arrange.
std::string Shown(const puzzles::Picture& picture) {
    return (picture.Folder.empty() ? "" : picture.Folder + "/") + picture.File.filename().string();
}

std::string EffortText(const nonogram::Difficulty& d) {
    std::ostringstream text;
    if (d.LineSolved) {
        text << "line logic, " << d.LineRounds << (d.LineRounds == 1 ? " round" : " rounds");
    } else {
        // The foothold is a share from 0 to 1, and the cast cuts the fraction off: 0.299 prints as
        // 29 %.
        text << "foothold " << static_cast<int>(100.0 * d.Foothold) << " %, " << d.Contradictions
             << (d.Contradictions == 1 ? " contradiction, " : " contradictions, ") << d.Probes
             << (d.Probes == 1 ? " probe" : " probes");
        if (!d.ProbeSolved) text << ", needs search";
    }
    return text.str();
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty text rather than an
// error, so a folder without SOURCES.md counts as one without rows.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the pictures in play order and gives each its new number and file.
void Arrange(std::vector<Rated>& rated, const fs::path& root) {
    // The keys in order: the default puzzle, the grade, the effort, and last the old number. The
    // old number settles ties, so arranging a collection again does not shuffle pictures of equal
    // effort.
    std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
        const bool aDefault = a.Picture.Number == puzzles::kDefaultNumber;
        const bool bDefault = b.Picture.Number == puzzles::kDefaultNumber;
        if (aDefault != bDefault) return aDefault;
        if (a.Difficulty.Grade != b.Difficulty.Grade)
            return a.Difficulty.Grade < b.Difficulty.Grade;
        if (a.Effort != b.Effort) return a.Effort < b.Effort;
        return a.Picture.Number < b.Picture.Number;
    });
    int number = puzzles::kDefaultNumber;
    for (Rated& r : rated) {
        // Numbers run on without gaps across the grades. With the default puzzle first and, say,
        // 40 easy pictures after it, those get 002 to 041 and the next grade starts at 042. The
        // default puzzle sorts first and so keeps its number. Without one, another picture would
        // take its place here, but Run has then already noted an error and moves nothing.
        r.NewNumber = number++;
        const fs::path folder = r.NewNumber == puzzles::kDefaultNumber
                                    ? root
                                    : root / puzzles::FolderOfGrade(r.Difficulty.Grade).Source;
        r.NewFile = folder / puzzles::PictureFileName(r.NewNumber, r.Picture.Slug);
    }
}

// The rows of SOURCES.md for the arranged pictures, the notes folded in. Problems that stop the
// arrangement go to `errors`, others to `warnings`.
std::vector<puzzles::SourceRow> FoldedRows(const std::vector<Rated>& rated,
                                           const std::vector<puzzles::SourceRow>& rows,
                                           const std::vector<fs::path>& notesFiles,
                                           std::vector<std::string>& errors,
                                           std::vector<std::string>& warnings) {
    // Rows and notes are both keyed by the picture's old number. For a number with two rows the
    // first is kept, but the error stops the run before anything is written.
    std::map<int, puzzles::SourceRow> byNumber;
    for (const puzzles::SourceRow& row : rows)
        if (!byNumber.emplace(row.Number, row).second)
            errors.push_back("SOURCES.md: picture " + std::to_string(row.Number) + " has two rows");
    std::map<int, std::pair<puzzles::NoteRow, std::string>> notes;
    for (const fs::path& file : notesFiles) {
        const std::string name = file.filename().string();
        for (const puzzles::NoteRow& note : puzzles::ReadNoteRows(ReadText(file))) {
            const auto earlier = notes.find(note.Number);
            if (earlier != notes.end() && earlier->second.second != name)
                warnings.push_back(name + " and " + earlier->second.second + " both note picture " +
                                   std::to_string(note.Number) + "; the row of " + name +
                                   " counts");
            // A later note replaces an earlier one for the same number. NotesFiles sorts the files
            // by name, so which one wins does not depend on the order in which the folder is
            // listed. Two notes within one file replace each other without a warning.
            notes[note.Number] = {note, name};
        }
    }
    // Used to compare the notes with the pictures that are really there. The mismatches found
    // below are only warnings; a picture without any known origin is caught in the next loop.
    std::map<int, const Rated*> shipped;
    for (const Rated& r : rated) shipped[r.Picture.Number] = &r;
    for (const auto& [number, note] : notes) {
        const bool exists = shipped.contains(number);
        if (note.first.Dropped && exists)
            warnings.push_back(note.second + ": picture " + std::to_string(number) +
                               " is noted as dropped but is still there; the note is ignored");
        if (!note.first.Dropped && !exists)
            warnings.push_back(note.second + ": picture " + std::to_string(number) +
                               " is noted but not in the collection");
        if (exists && !note.first.Dropped && !note.first.From)
            warnings.push_back(note.second + ": cannot tell where picture " +
                               std::to_string(number) + " comes from: \"" + note.first.Source +
                               "\"");
    }

    std::vector<puzzles::SourceRow> folded;
    for (const Rated& r : rated) {
        const int old = r.Picture.Number;
        const auto row = byNumber.find(old);
        const auto note = notes.find(old);
        std::optional<puzzles::SourceRow> result = puzzles::FoldNote(
            row == byNumber.end() ? std::nullopt : std::optional(row->second),
            note == notes.end() ? std::nullopt : std::optional(note->second.first));
        // The picture gets no row, so the result can be shorter than `rated`. That does no harm,
        // since the error keeps Run from writing it.
        if (!result) {
            errors.push_back(Shown(r.Picture) +
                             ": neither SOURCES.md nor a notes file says where it comes from");
            continue;
        }
        // The new number replaces the old one only now, after both lookups. Title and size are
        // taken from the picture itself, so a row with outdated values is corrected.
        result->Number = r.NewNumber;
        result->Title = r.Picture.Title();
        result->Size = r.Picture.Size();
        // Expects a key of two characters, then " U+" and at least one character more: "ab U+2603"
        // passes, "ab U+" does not. The size test comes first because substr throws when its start
        // lies past the end.
        if (result->From == puzzles::Origin::FontGlyph &&
            !(result->Source.size() > 5 && result->Source.substr(2, 3) == " U+"))
            warnings.push_back(Shown(r.Picture) + ": a font glyph without its font key (\"" +
                               result->Source + "\"): the credits will miss it");
        folded.push_back(*result);
    }
    return folded;
}

// Looks only at the top of the folder, not into the grade folders. Throws when the folder cannot
// be listed, which ends the run in main before any change.
std::vector<fs::path> NotesFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("NOTES-") && name.ends_with(".md"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Prints one line for each picture in its new order, with its new number and folder, its size, its
// slug, its old place and its effort. It needs the numbers from Arrange.
void PrintPlan(const std::vector<Rated>& rated) {
    for (const Rated& r : rated) {
        char line[64];
        // The columns take 3 + 1 + 12 + 1 + 8 = 25 characters, well within the buffer. The slug
        // can be of any length and is therefore printed through the stream instead.
        std::snprintf(line, sizeof line, "%03d %-12s %-8s", r.NewNumber,
                      r.NewNumber == puzzles::kDefaultNumber
                          ? "(top)"
                          : puzzles::FolderOfGrade(r.Difficulty.Grade).Source,
                      r.Picture.Size().c_str());
        std::cout << line << r.Picture.Slug << "  <- " << Shown(r.Picture) << "  ("
                  << EffortText(r.Difficulty) << ")\n";
    }
}

// Sums up the collection; `rows` serves only for the origins. If FoldedRows threw, it is empty and
// no origin is listed.
void PrintCounts(const std::vector<Rated>& rated, const std::vector<puzzles::SourceRow>& rows) {
    std::map<std::string, int> grades, sizes, origins;
    int lookahead = 0, middle = 0, smallEasy = 0;
    for (const Rated& r : rated) {
        const nonogram::Grid& grid = r.Picture.Grid;
        // The longer side decides the band: a picture of 20 x 35 counts under "31 to 50".
        const int side = std::max(grid.Width, grid.Height);
        ++grades[nonogram::GradeWord(r.Difficulty.Grade)];
        ++sizes[side <= 15 ? "up to 15 cells a side" : side <= 30 ? "16 to 30" : "31 to 50"];
        lookahead += !r.Difficulty.LineSolved;
        middle += puzzles::InMiddleTier(grid.Width, grid.Height, r.Difficulty);
        smallEasy +=
            r.Difficulty.Grade == nonogram::Grade::Easy && grid.Width <= 15 && grid.Height <= 15;
    }
    for (const puzzles::SourceRow& row : rows) ++origins[puzzles::OriginWords(row.From)];
    std::cout << "\n" << rated.size() << " puzzles\n";
    // Goes through the fixed list of grade folders, not the map, so the grades come in play order
    // and one without pictures shows 0. The bands and origins below come from their maps: in
    // alphabetical order, and only those that occur.
    for (const puzzles::GradeFolder& folder : puzzles::kGradeFolders)
        std::cout << "  " << nonogram::GradeWord(folder.Grade) << ": "
                  << grades[nonogram::GradeWord(folder.Grade)] << '\n';
    for (const auto& [band, count] : sizes) std::cout << "  " << band << ": " << count << '\n';
    for (const auto& [origin, count] : origins)
        std::cout << "  " << origin << ": " << count << '\n';
    std::cout << "  need lookahead: " << lookahead << ", of them in the middle tier: " << middle
              << "\n  small easy ones (up to 15 x 15): " << smallEasy << '\n';
}

// Moves every picture to its new file: first each to a name of its own in the folder it is to
// go to, then to its new name, so that no move meets a file still waiting to move.
void MovePictures(const std::vector<Rated>& rated) {
    std::vector<std::pair<fs::path, fs::path>> waiting;
    for (std::size_t i = 0; i < rated.size(); ++i) {
        const Rated& r = rated[i];
        // A picture already in its place is left alone. No other picture can be headed for that
        // name, since the new numbers differ.
        if (r.Picture.File == r.NewFile) continue;
        fs::create_directories(r.NewFile.parent_path());
        // The index makes the name unique in the whole run. If 002 and 003 swap places, renaming
        // 002 directly to its new name could overwrite a file that has yet to move.
        const fs::path temporary =
            r.NewFile.parent_path() / (".arranging-" + std::to_string(i) + ".txt");
        fs::rename(r.Picture.File, temporary);
        waiting.emplace_back(temporary, r.NewFile);
    }
    // Starts only when every picture that moves has left its old name, so the final names are free
    // of them. Both names lie in the same folder.
    for (const auto& [temporary, file] : waiting) fs::rename(temporary, file);
}

// Replaces the file in one step: the text goes into a file beside it, which is then renamed over
// it. If the writing fails it throws before the rename, and the old file stays as it was.
void WriteFile(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.string() + ".new";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, file);
}

// Checks everything first and changes files only at the end. Problems are collected rather than
// thrown at the first one, so that one run shows them all together with the plan. Any error means
// exit 1 with nothing changed; warnings do not stop the run.
int Run(const Options& options) {
    const fs::path root = options.Folder;
    std::vector<std::string> errors, warnings;
    const std::vector<puzzles::Picture> pictures = puzzles::ReadCollection(root, errors);
    std::map<int, std::string> numbers;
    for (const puzzles::Picture& picture : pictures) {
        // The first picture with a number keeps it, and each later one is reported against it.
        // Numbers must be unique because rows and notes find their picture by number alone.
        const auto [place, fresh] = numbers.emplace(picture.Number, Shown(picture));
        if (!fresh)
            errors.push_back(Shown(picture) + ": number " + std::to_string(picture.Number) +
                             " is taken by " + place->second);
        if (picture.Number == puzzles::kDefaultNumber && !picture.Folder.empty())
            errors.push_back(Shown(picture) + ": the default puzzle lies at the top");
    }
    if (!numbers.contains(puzzles::kDefaultNumber))
        errors.push_back("no default puzzle, 001-slug.txt, at the top");
    if (pictures.size() > static_cast<std::size_t>(kMostNumber))
        errors.push_back("more pictures than three-digit numbers");

    // hardware_concurrency may return 0 when the count is not known, hence the floor of 1. Without
    // --jobs at most 6 threads run: 4 on four cores, 6 on sixteen.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int jobs = options.Jobs > 0 ? options.Jobs : static_cast<int>(std::min(cores, 6u));
    std::vector<Rated> rated = RateAll(pictures, options.Limit, jobs);
    for (const Rated& r : rated) {
        const std::string name = Shown(r.Picture);
        if (!Unique(r.Verdict)) errors.push_back(name + ": " + nonogram::VerdictText(r.Verdict));
        // Relies on the grades being declared from easy to hard, as the sort in Arrange does.
        if (r.Picture.Number == puzzles::kDefaultNumber &&
            r.Difficulty.Grade > nonogram::Grade::Medium)
            errors.push_back(name + ": the default puzzle must be solvable by line logic alone");
        if (r.Difficulty.Foothold < nonogram::kMinFoothold)
            warnings.push_back(name + ": line logic finds only " +
                               std::to_string(r.Difficulty.LineCells) + " of " +
                               std::to_string(r.Picture.Grid.Cells.size()) +
                               " cells from the empty grid (no foothold)");
        if (!r.Fits) warnings.push_back(name + ": too large for a 1920 x 1080 screen");
    }
    std::vector<puzzles::Drawing> drawings;
    for (const Rated& r : rated) drawings.emplace_back(r.Picture.Grid);
    // Compares each pair once, so 100 pictures take 4950 comparisons. The indices match those of
    // `drawings`, so this must come before Arrange reorders `rated`.
    for (std::size_t a = 0; a < rated.size(); ++a)
        for (std::size_t b = a + 1; b < rated.size(); ++b)
            if (const auto why = puzzles::SameDrawing(drawings[a], drawings[b]))
                warnings.push_back(Shown(rated[a].Picture) + " and " + Shown(rated[b].Picture) +
                                   " are the same drawing (" + *why + ")");

    Arrange(rated, root);
    const fs::path sourcesFile = root / "SOURCES.md";
    const std::string sources = ReadText(sourcesFile);
    const std::vector<fs::path> notesFiles = NotesFiles(root);
    std::vector<puzzles::SourceRow> rows;
    // An exception while the tables are read becomes one more error in the list, so the plan and
    // the other messages are still printed.
    try {
        rows = FoldedRows(rated, puzzles::ReadSourceRows(sources), notesFiles, errors, warnings);
    } catch (const std::runtime_error& error) {
        errors.push_back(error.what());
    }

    PrintPlan(rated);
    PrintCounts(rated, rows);
    for (const std::string& warning : warnings) std::cerr << "warning: " << warning << '\n';
    for (const std::string& error : errors) std::cerr << "error: " << error << '\n';
    // The last point at which nothing has been touched. A dry run gets here too, so its exit code
    // also tells whether a real run would go ahead.
    if (!errors.empty()) {
        std::cerr << "arrange_puzzles: nothing changed\n";
        return 1;
    }
    if (options.DryRun) return 0;

    // The order matters: the notes are removed last, once their rows stand in SOURCES.md. If
    // writing that file throws, the notes are still there.
    MovePictures(rated);
    WriteFile(sourcesFile, puzzles::WriteSourceRows(sources, rows));
    for (const fs::path& notes : notesFiles) fs::remove(notes);
    std::cout << "arranged " << rated.size() << " pictures";
    if (!notesFiles.empty()) std::cout << ", " << notesFiles.size() << " notes files folded";
    std::cout << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) return Usage(error);
    // Failures of the file system arrive here as exceptions, from reading the folder as well as
    // from moving and writing, and give exit 1. Wrong arguments have already left with 2.
    try {
        return Run(*options);
    } catch (const std::exception& failure) {
        std::cerr << "arrange_puzzles: " << failure.what() << '\n';
        return 1;
    }
}
