#pragma once

#include <string>

namespace lantavue {

// Moves the file at `from` to `to` unless some file already has the name `to`: it never
// replaces another file (renameat2 with RENAME_NOREPLACE). Renaming an existing file to its own
// path succeeds and leaves it untouched. Returns false on any failure, with nothing changed.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace lantavue
