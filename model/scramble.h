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

// The text of the error when another program keeps the work file for longer than
// kWorkFileWaitSeconds.
inline constexpr const char* kWorkFileBusyText = "The work file 1.lll is in use by another program";
inline constexpr int kWorkFileWaitSeconds = 5;

// Creates WorkFile afresh (emptying a leftover) and holds an exclusive lock on it until the
// writer, and every reader reopened from it, is released: every copy of the game and of its tools
// started in this folder waits for the lock before it touches the file, and a lock that stays
// taken for kWorkFileWaitSeconds fails with kWorkFileBusyText. The writer can be read back.
TextWriter CreateWorkFile();

// Turns the scrambled file into plain text in WorkFile. The named file is closed again; the work
// file is returned still open for writing (and locked, see CreateWorkFile).
TextWriter DescrambleToWorkFile(const std::string& fileName);

// Completes the work file and reads it from its start through the descriptor that wrote it (not
// by its name, which another program may have taken over meanwhile). Nothing may be written to
// the work file afterwards. A work file opened for writing only is closed and opened again.
TextReader ReopenWorkFile(TextWriter& workFile);

// Scrambles the plain text of the work file into the named file, then erases the work file.
// A regular target (or a name that does not exist yet) is replaced only once the new text is
// complete: it is written into a temporary file ".NAME.PID.N.tmp" beside it, synced and renamed
// over it, and the replaced file's permission bits (and owner and group where the process may set
// them) go over to the new one. Temporary files of that pattern left by processes that are gone
// are removed first. Where no temporary file can be made or renamed over the target (a folder the
// player may not write, a sticky folder) but the target itself is writable, the complete text is
// written into the target in place. Any other kind of target (a device, a pipe) is written in
// place too, without blocking. On failure the target keeps its previous content (unless it was
// being written in place), the temporary file is removed and the work file stays behind. Once the
// new file is in place no error is reported: a work file that cannot be erased then stays.
void ScrambleWorkFileTo(TextWriter& workFile, const std::string& fileName);

// Erases the work file by its name.
void EraseWorkFile();
// Erases the work file while its lock is still held, then releases the writer.
void EraseWorkFile(TextWriter& workFile);

}  // namespace nonogram
