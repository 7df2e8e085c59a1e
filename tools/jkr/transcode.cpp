// jkr encode PLAIN OUT and jkr decode IN PLAIN: the game's transcoding in either direction. The
// readable content ends at a stored byte 26, and an empty input gives one byte, as in the game.
// The whole input goes into the work file and is closed before the output is made, so the output
// may be the input itself; the output is then replaced as the game replaces a saved game (see
// ReplaceFileSafely): a run that fails or is killed leaves it as it was, never torn.
#include "model/work_file.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int TranscodeFile(const Args& args) {
    nonogram::TextWriter work = nonogram::CopyToWorkFile(args[0]);
    nonogram::ScrambleWorkFileTo(work, args[1]);
    return kOk;
}

}  // namespace

JKR_COMMAND("encode", "PLAIN OUT", TranscodeFile,
            "Scrambles a plain text into a puzzle or saved-game file, as the game stores them.\n\n"
            "An empty text gives one byte, as in the game.");
JKR_COMMAND("decode", "IN PLAIN", TranscodeFile,
            "Turns a scrambled puzzle or saved-game file into its plain text.");

}  // namespace jkr
