#pragma once

#include "core/files/colour_names.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lantavue {

struct SettingsValues {
  std::int32_t Interval = 5;
  std::int32_t Count = 0;
  std::string Folder;
  bool Ignore = false;
  bool Stretch = false;
  std::uint32_t Background = clAppWorkSpace;
  bool Swap = false;
};

struct SettingsRead {
  SettingsValues values;
  // The message for a Background value that is present but no colour; the colour then
  // stays clAppWorkSpace and the remaining settings are still read.
  std::optional<std::string> backgroundError;
};

// Reads section "Lantavue". Missing keys and values that are no number keep their
// defaults; Interval is limited to 1..216000 seconds, Folder to its first 2047 characters
// (Unicode characters, not bytes, as the file's text is UTF-8 here).
SettingsRead readSettings(const std::string& path);

// Writes every setting into section "Lantavue", keeping the file's other lines. Throws
// LantavueError("Unable to write to <path>"), leaving the old file whole.
void writeSettings(const std::string& path, const SettingsValues& values);

} // namespace lantavue
