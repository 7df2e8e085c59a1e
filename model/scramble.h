// Scrambled files and the work file. Puzzle and saved-game files are plain text with every byte
// combined by exclusive or with ScrambleKey; the game never parses them in place but goes through
// the plain-text work file "1.lll" in the current directory.
#pragma once

#include <cstdint>
#include <string>

#include "model/text_file.h"

namespace nonogram {

// With its high bit set, the key sends no ASCII character to 26, so no character of a puzzle or
// saved-game text can end a scrambled file early.
inline constexpr std::uint8_t ScrambleKey = 0xA7;

// The work file, relative to the current directory.
inline constexpr const char* WorkFile = "1.lll";

// Copies the readable content of source into target, each byte combined with ScrambleKey. The
// end is tested after each byte, so an empty source gives one byte (26 combined with the key).
void Transcode(TextReader& source, TextWriter& target);

// Turns the scrambled file into plain text in WorkFile. The named file is closed again; the work
// file is returned still open for writing.
TextWriter DescrambleToWorkFile(const std::string& fileName);

// Closes (and so completes) the work file and opens it again for reading.
TextReader ReopenWorkFile(TextWriter& workFile);

// Scrambles the plain text of the work file into the named file, then erases the work file.
// A regular target (or a name that does not exist yet) is replaced only once the new text is
// complete: it is written into a temporary file beside it, synced and renamed over it. Any other
// kind of target (a device, a pipe) is written in place. On failure the target keeps its
// previous content, the temporary file is removed and the work file stays behind.
void ScrambleWorkFileTo(TextWriter& workFile, const std::string& fileName);

// Erases the work file.
void EraseWorkFile();

}  // namespace nonogram
