// jkr encode PLAIN OUT and jkr decode IN PLAIN: the game's transcoding in either direction. The
// readable content ends at a stored byte 26, and an empty input gives one byte, as in the game.
#include <iostream>

#include "model/errors.h"
#include "model/scramble.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int TranscodeFile(const char* name, const Args& args) {
    if (args.size() != 2) return UsageError(name);
    try {
        nonogram::TextReader source(args[0]);
        nonogram::TextWriter target(args[1]);
        nonogram::Transcode(source, target);
        source.Close();
        target.Close();
    } catch (const nonogram::GameError& e) {
        return ReportError(e.what());
    }
    return kOk;
}

int Encode(const Args& args) { return TranscodeFile("encode", args); }
int Decode(const Args& args) { return TranscodeFile("decode", args); }

}  // namespace

JKR_COMMAND("encode", "PLAIN OUT", Encode);
JKR_COMMAND("decode", "IN PLAIN", Decode);

}  // namespace jkr
