// The work file: the game never parses a puzzle or saved-game file in place but goes through the
// plain-text work file "1.lll" in the current directory, which it holds under an exclusive lock
// from its creation to its erasure.
#pragma once

#include <string>

#include "model/text_file.h"

namespace nonogram {

// The work file, relative to the current directory.
inline constexpr const char* WorkFile = "1.lll";

// The text of the error when another program keeps the work file for longer than
// kWorkFileWaitSeconds.
inline constexpr const char* kWorkFileBusyText = "The work file 1.lll is in use by another program";
inline constexpr int kWorkFileWaitSeconds = 5;

// Creates WorkFile afresh (emptying a leftover) and holds an exclusive lock on it until the
// writer, and every reader reopened from it, is released: every copy of the game and of its tools
// started in this folder waits for the lock before it touches the file, and a lock that stays
// taken for kWorkFileWaitSeconds fails with kWorkFileBusyText. The writer can be read back. A
// leftover is taken over only when it is a regular file of this process's user without a second
// name; anything else under the name (a symbolic link, a pipe, another user's file) fails with
// "File access denied" before it is read or written.
TextWriter CreateWorkFile();

// Turns the scrambled file into plain text in WorkFile. The named file is closed again; the work
// file is returned still open for writing (and locked, see CreateWorkFile).
TextWriter DescrambleToWorkFile(const std::string& fileName);

// Copies the readable content of the named file (up to a byte 26) unchanged into WorkFile: the
// named file is closed again, the work file returned still open for writing (and locked, see
// CreateWorkFile). ScrambleWorkFileTo then writes it transcoded, so that the two give the
// transcoding of a whole file through the work file, as a save does.
TextWriter CopyToWorkFile(const std::string& fileName);

// Completes the work file and reads it from its start through the descriptor that wrote it (not
// by its name, which another program may have taken over meanwhile). Nothing may be written to
// the work file afterwards. A work file opened for writing only is closed and opened again.
TextReader ReopenWorkFile(TextWriter& workFile);

// Scrambles the plain text of the work file into the named file, then erases the work file. The
// named file is replaced safely (see ReplaceFileSafely): on failure it keeps its previous content
// (unless it was being written in place) and the work file stays behind. Once the new file is in
// place no error is reported: a work file that cannot be erased then stays.
void ScrambleWorkFileTo(TextWriter& workFile, const std::string& fileName);

// Erases the work file by its name: "File access denied" for anything but a file the work file
// may be (see CreateWorkFile).
void EraseWorkFile();
// Erases the work file while its lock is still held, then releases the writer. A name that no
// longer stands for the writer's file (another program put a file of its own there) is left.
void EraseWorkFile(TextWriter& workFile);

}  // namespace nonogram
