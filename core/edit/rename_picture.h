#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantavue {

// Rename picture: the rules of the new name and the rename itself, for the window's command.

inline constexpr const char* kRenameFailedMessage = "Unable to rename image file.";

// The new file name from the user's answer: the answer's extension (from its last dot) replaced
// by the old name's extension in lower case, or that extension appended when the answer has
// none. Nothing else of the answer changes; it is not trimmed.
std::string renamedFileName(std::string_view oldName, std::string_view answer);

// Renames the file `oldName` (its path relative to `pictureFolder`, no rotation marker) by the
// answer; a folder part of the answer is taken relative to the picture folder. Never replaces
// another file; renaming a file to its own name succeeds. Returns the entry's new text: the new
// name relative to the picture folder, its folder part included, so that the entry still names
// the file (no marker). Nothing when the rename failed and nothing changed (show
// kRenameFailedMessage).
std::optional<std::string> renamePicture(const std::string& pictureFolder, std::string_view oldName,
                                         std::string_view answer);

} // namespace lantavue
