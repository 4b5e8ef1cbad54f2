#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lantavue {

// Replaces a file so that a reader, or a crash, sees either the old file whole or the new one
// whole: the bytes go to a temporary file in the same folder, are flushed, and the temporary is
// renamed over the target. The temporary has no name until it is complete where the file
// system allows (O_TMPFILE), so a crash leaves nothing behind; elsewhere it has a fixed name per
// target (".<name>.lantavue-tmp") that the next save of the same target removes. An existing
// target keeps its permission bits, and its owner and group where the process may set them
// (as root); a symbolic link is written through, not replaced, and a link whose target does
// not exist yet gets that target created. Every failure throws
// LantavueError("Unable to write to <path>"), including a target that exists but may not be
// written or is not a regular file, and leaves the target as it was and no temporary behind.
void writeFileAtomically(const std::string& path, std::string_view bytes);
// The same for bytes in pieces, written one after the other, so text spread over several
// blocks of memory is saved without being copied together first.
void writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces);

} // namespace lantavue
