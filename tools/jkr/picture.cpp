// jkr picture PICTURE OUT: turns a puzzle picture ('#' filled, '.' empty) into a scrambled
// puzzle file through the work file "1.lll" of the work folder.
// jkr picture --maps-name PICTURE: prints the puzzle's name in the maps folder.
// jkr picture --text PICTURE: prints the plain puzzle text.
#include <algorithm>
#include <iostream>

#include "model/work_file.h"
#include "tools/jkr/game_file.h"
#include "tools/jkr/picture_source.h"

namespace jkr {
namespace {

JKR_OPTION("--maps-name", nullptr,
           "print the puzzle's name in the maps folder, \"NNN (W X H).jkr\"");
JKR_OPTION("--text", nullptr, "print the plain puzzle text");

void WritePuzzle(const Picture& picture, const std::string& out) {
    nonogram::TextWriter work = nonogram::CreateWorkFile();
    work.Write(PuzzleText(picture));
    nonogram::ScrambleWorkFileTo(work, out);
}

int Run(const Args& args) {
    const bool mapsName = std::ranges::find(args, "--maps-name") != args.end();
    const bool text = std::ranges::find(args, "--text") != args.end();
    // The operands are absolute names, so no operand starts with "--".
    const auto flags =
        std::ranges::count_if(args, [](const std::string& arg) { return arg.starts_with("--"); });
    const auto operands = static_cast<std::ptrdiff_t>(args.size()) - flags;
    if (mapsName && text) return UsageError("picture", "give --maps-name or --text, not both");
    if ((mapsName || text) && operands != 1)
        return UsageError("picture", "no OUT with --maps-name or --text");
    if (!mapsName && !text && operands != 2) return UsageError("picture", "missing OUT");

    const std::string& source = args[static_cast<std::size_t>(flags)];
    const Picture picture = ParsePicture(ReadWholeFile(source));
    if (mapsName) {
        std::cout << MapsName(source, picture) << '\n';
    } else if (text) {
        std::cout << PuzzleText(picture);
    } else {
        WritePuzzle(picture, args.back());
    }
    return kOk;
}

}  // namespace

JKR_COMMAND("picture", "[--maps-name | --text] PICTURE [OUT]", Run,
            "Turns a puzzle picture into a puzzle file.\n\n"
            "A picture has one line a row, '#' filled, '.' empty.\n"
            "The shipped puzzles are made this way from assets/puzzles/NNN-name.txt. Refuses a\n"
            "picture the game cannot show: over 50 columns or 49 rows, over 12 runs in a line.");

}  // namespace jkr
