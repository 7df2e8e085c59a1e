/*
 * Decides which format a puzzle file has and reads it into one common form, so that commands need
 * not care about the source. The name's ending is tried first and the content only after it;
 * ReadPuzzleFile then hands the file to the parser or game loader for that kind.
 */
#include "tools/jkr/puzzle_files.h"

#include <algorithm>

#include "model/game_files.h"
#include "rules/board_clues.h"
#include "rules/puzzle_xml.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

// Compares whole lines without their outer blanks: "  rows \r" matches "rows", but "rows 5" does
// not.
bool HasLine(std::string_view text, std::string_view wanted) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line == wanted) return true;
    }
    return false;
}

}  // namespace

PuzzleFileKind KindOfPuzzleFile(std::string_view fileName, std::string_view text) {
    if (fileName.ends_with(nonogram::kPuzzleExtension)) return PuzzleFileKind::GamePuzzle;
    if (fileName.ends_with(nonogram::kSavedGameExtension)) return PuzzleFileKind::SavedGame;
    if (fileName.ends_with(".non")) return PuzzleFileKind::Non;
    if (fileName.ends_with(".xml")) return PuzzleFileKind::Xml;
    std::string_view start = text;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    // In a text of blanks only the search gives npos, and min turns that into the full length.
    start.remove_prefix(std::min(start.size(), start.find_first_not_of(" \t\r\n")));
    if (start.starts_with("<?") || start.starts_with("<!") || start.starts_with("<puzzleset"))
        return PuzzleFileKind::Xml;
    if (HasLine(text, "rows") || HasLine(text, "columns")) return PuzzleFileKind::Non;
    return PuzzleFileKind::GamePuzzle;
}

PuzzleFileKind KindOfPuzzleFile(const std::string& fileName) {
    // With an empty text, GamePuzzle is also the answer for an ending that tells nothing, so the
    // ending .jkr is tested again before the file is read.
    const PuzzleFileKind byName = KindOfPuzzleFile(fileName, "");
    if (byName != PuzzleFileKind::GamePuzzle || fileName.ends_with(nonogram::kPuzzleExtension))
        return byName;
    return KindOfPuzzleFile(fileName, ReadWholeFile(fileName));
}

bool IsGameFile(PuzzleFileKind kind) {
    return kind == PuzzleFileKind::GamePuzzle || kind == PuzzleFileKind::SavedGame;
}

nonogram::NonPuzzle ReadPuzzleFile(const std::string& fileName) {
    const PuzzleFileKind kind = KindOfPuzzleFile(fileName);
    if (kind == PuzzleFileKind::Non) return nonogram::ParseNon(ReadWholeFile(fileName));
    if (kind == PuzzleFileKind::Xml) return nonogram::ParsePuzzleXml(ReadWholeFile(fileName));
    nonogram::NonPuzzle puzzle;
    // A game file fills in the clues alone; the other fields keep their defaults.
    puzzle.Clues = nonogram::CluesFromBoard(LoadGameFile(fileName));
    return puzzle;
}

}  // namespace jkr
