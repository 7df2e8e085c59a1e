// Writing a file so that a failure leaves the old one: the new content goes into a temporary file
// beside the target, which is renamed over it only once it is complete.
#pragma once

#include <functional>
#include <string>

#include "model/text_file.h"

namespace nonogram {

// Writes the named file with what `write` puts into the writer it is handed: the whole new content.
// A regular target (or a name that does not exist yet) is replaced only once the new text is
// complete: it is written into a temporary file ".NAME.PID.N.tmp" beside it, synced and renamed
// over it, and the replaced file's permission bits (and group where the process may set it) go
// over to the new one. Temporary files of that pattern left by processes that are gone (regular
// files of this process's user only) are removed first. Where no temporary file can be made or
// renamed over the target (a folder the player may not write, a sticky folder) but the target
// itself is writable, the complete text is written into the target in place, so `write` may be
// called a second time. Any other kind of target (a device, a pipe) is written in place too,
// without blocking. A symbolic link at the name, or a regular file that another user owns, is
// refused with "File access denied" before anything is written (see MayReuse). On failure the
// target keeps its previous content (unless it was being written in place) and the temporary
// file is removed.
void ReplaceFileSafely(const std::string& fileName, const std::function<void(TextWriter&)>& write);

}  // namespace nonogram
