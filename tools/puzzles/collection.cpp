/*
 * Turns the picture files of a collection folder into records sorted by number, and decides which
 * puzzles belong to the middle tier. ReadCollection goes through the root first and then its
 * subfolders; for each one the text files are listed and parsed one by one. A file that fails adds
 * a line to the shared problems list and the reading goes on, so one bad picture does not hide the
 * others. The table kGradeFolders ties a grade to its folder in both directions.
 */
#include "tools/puzzles/collection.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

#include "tools/jkr/picture_source.h"

namespace puzzles {

namespace fs = std::filesystem;

const GradeFolder& FolderOfGrade(nonogram::Grade grade) {
    for (const GradeFolder& folder : kGradeFolders)
        if (folder.Grade == grade) return folder;
    // A grade that the table does not hold gets the last entry, 4-very-hard, so the reference
    // returned is to a real entry in every case.
    return kGradeFolders[std::size(kGradeFolders) - 1];
}

const GradeFolder* GradeFolderNamed(std::string_view source) {
    for (const GradeFolder& folder : kGradeFolders)
        if (source == folder.Source) return &folder;
    return nullptr;
}

std::string Picture::Title() const {
    std::string title = Slug;
    std::replace(title.begin(), title.end(), '-', ' ');
    return title;
}

std::string Picture::Size() const {
    return std::to_string(Grid.Width) + " x " + std::to_string(Grid.Height);
}

std::string PictureFileName(int number, std::string_view slug) {
    std::string digits = std::to_string(number);
    // 7 becomes 007 and 1234 stays as it is. The test must come first: sizes are unsigned, so 3
    // minus 4 would wrap to a huge count.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits + "-" + std::string(slug) + ".txt";
}

namespace {

// Reads one picture file into `picture`; false, with the reason in `problems`, when it cannot.
bool ReadPicture(const fs::path& file, const std::string& folder, Picture& picture,
                 std::vector<std::string>& problems) {
    // Each dash must stand between two letters or digits, so a slug that begins or ends with a
    // dash, or doubles one, does not match.
    static const std::regex name("([0-9]+)-([a-z0-9]+(?:-[a-z0-9]+)*)\\.txt");
    const std::string fileName = file.filename().string();
    const std::string shown = (folder.empty() ? "" : folder + "/") + fileName;
    std::smatch match;
    // At most four digits pass, which keeps the std::stoi below from overflowing.
    if (!std::regex_match(fileName, match, name) || match[1].length() > 4) {
        problems.push_back(shown + ": the name must be NNN-slug.txt");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        picture.Grid = jkr::ParsePicture(text.str()).Grid;
    } catch (const jkr::PictureError& error) {
        problems.push_back(shown + ": " + error.what());
        return false;
    }
    picture.File = file;
    picture.Number = std::stoi(match[1].str());
    picture.Slug = match[2].str();
    picture.Folder = folder;
    return true;
}

std::vector<fs::path> TextFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error_code a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting by path makes the result and the order of
    // the problems within a folder repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<Picture> ReadCollection(const fs::path& root, std::vector<std::string>& problems) {
    std::vector<Picture> pictures;
    const auto readFolder = [&](const fs::path& folder, const std::string& name) {
        for (const fs::path& file : TextFiles(folder)) {
            Picture picture;
            if (ReadPicture(file, name, picture, problems)) pictures.push_back(std::move(picture));
        }
    };
    readFolder(root, "");
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        if (GradeFolderNamed(name) != nullptr) {
            readFolder(entry.path(), name);
        } else if (!TextFiles(entry.path()).empty()) {
            problems.push_back(name + ": pictures in a folder that is no grade's");
        }
    }
    // The loop above is empty when the root cannot be opened, and this is where that gets told,
    // since TextFiles keeps its own error to itself.
    if (error) problems.push_back(root.string() + ": " + error.message());
    // Pictures that share a number are all kept, in the order they were read: those at the top
    // come before those in the grade folders.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Picture& a, const Picture& b) { return a.Number < b.Number; });
    return pictures;
}

bool InMiddleTier(int width, int height, const nonogram::Difficulty& difficulty) {
    const auto inRange = [](int side) {
        return side >= kMiddleTierSmallestSide && side <= kMiddleTierLargestSide;
    };
    // Both ends of each range count: 15 x 30 with 2 contradictions and a foothold of 0.5 is in,
    // while a side of 14 or a third contradiction puts it out.
    return inRange(width) && inRange(height) && !difficulty.LineSolved && difficulty.ProbeSolved &&
           difficulty.Contradictions >= 1 &&
           difficulty.Contradictions <= kMiddleTierMostContradictions &&
           difficulty.Foothold >= kMiddleTierFoothold;
}

}  // namespace puzzles
