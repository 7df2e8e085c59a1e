// jkr picture PICTURE OUT: turns a puzzle picture ('#' filled, '.' empty) into a scrambled
// puzzle file through the work file "1.lll" of the current directory.
// jkr picture --maps-name PICTURE: prints the puzzle's name in the maps folder.
// jkr picture --text PICTURE: prints the plain puzzle text.
#include <fstream>
#include <iostream>
#include <sstream>

#include "model/errors.h"
#include "model/scramble.h"
#include "tools/jkr/command.h"
#include "tools/jkr/picture_source.h"

namespace jkr {
namespace {

Picture ReadPicture(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw PictureError("cannot read the picture");
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePicture(text.str());
}

void WritePuzzle(const Picture& picture, const std::string& out) {
    nonogram::TextWriter work(nonogram::WorkFile);
    work.Write(PuzzleText(picture));
    nonogram::ScrambleWorkFileTo(work, out);
}

int Run(const Args& args) {
    const bool mapsName = args.size() == 2 && args[0] == "--maps-name";
    const bool text = args.size() == 2 && args[0] == "--text";
    if (!mapsName && !text && (args.size() != 2 || args[0].starts_with("--"))) return UsageError("picture");
    const std::string& source = mapsName || text ? args[1] : args[0];
    try {
        const Picture picture = ReadPicture(source);
        if (mapsName) {
            std::cout << MapsName(source, picture) << '\n';
        } else if (text) {
            std::cout << PuzzleText(picture);
        } else {
            WritePuzzle(picture, args[1]);
        }
    } catch (const PictureError& e) {
        std::cerr << "jkr picture: " << source << ": " << e.what() << '\n';
        return kFailed;
    } catch (const nonogram::GameError& e) {
        std::cerr << "jkr picture: " << nonogram::ReportText(e.what()) << '\n';
        return kFailed;
    }
    return kOk;
}

}  // namespace

JKR_COMMAND("picture", "[--maps-name | --text] PICTURE [OUT]", Run);

}  // namespace jkr
