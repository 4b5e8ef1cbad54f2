#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// Replaces the file at `path` with `bytes` so that a reader, or a crash, sees either
// the old file whole or the new one whole: the bytes go to a temporary file in the
// same folder, which is flushed to disk and renamed over the target. An existing
// target keeps its permission bits; a symbolic link is written through, not replaced.
// Throws LantavueError("Unable to write to <path>") on any failure, including a
// target that exists but may not be written, and leaves no temporary behind.
void writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace lantavue
