// jkr encode PLAIN OUT and jkr decode IN PLAIN: the game's transcoding in either direction. The
// readable content ends at a stored byte 26, and an empty input gives one byte, as in the game.
#include "model/scramble.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int TranscodeFile(const Args& args) {
    nonogram::TextReader source(args[0]);
    nonogram::TextWriter target(args[1]);
    nonogram::Transcode(source, target);
    source.Close();
    target.Close();
    return kOk;
}

}  // namespace

JKR_COMMAND("encode", "PLAIN OUT", TranscodeFile,
            "Scrambles a plain text into a puzzle or saved-game file, as the game stores them.\n\n"
            "An empty text gives one byte, as in the game.");
JKR_COMMAND("decode", "IN PLAIN", TranscodeFile,
            "Turns a scrambled puzzle or saved-game file into its plain text.");

}  // namespace jkr
