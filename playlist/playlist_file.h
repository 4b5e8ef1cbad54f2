#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantavue {

struct PlaylistEntry {
  std::string Name;
  bool Checked = false;
};

struct PlaylistContents {
  std::string Folder;
  std::int32_t Position = 0;
  std::vector<PlaylistEntry> Entries;
};

// Reads the playlist file: the folder, the position (as stored, unchecked) and the
// entries in file order. Never fails; a missing or unreadable file gives defaults.
PlaylistContents ReadPlaylist(const std::string& path);

// Rewrites the folder, the position and the whole list, keeping anything else the file
// holds. Every entry keeps its own key, also names that differ only in case; only names
// that are exactly equal share one. Throws
// LantavueError("Unable to write to <path>"), leaving the old file whole.
void WritePlaylist(const std::string& path, const PlaylistContents& contents);

} // namespace lantavue
