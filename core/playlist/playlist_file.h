#pragma once

#include "core/files/text_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantavue {

struct PlaylistEntry {
  std::string_view Name; // in the contents' Names, or in text that outlives the contents
  bool Checked = false;
};

// A list of a hundred thousand names is read and written often, so the names are views into
// blocks of text the contents share between copies, not a string each.
struct PlaylistContents {
  std::string Folder;
  std::int32_t Position = 0;
  std::vector<PlaylistEntry> Entries;
  std::shared_ptr<TextStore> Names = std::make_shared<TextStore>();

  // Adds an entry with its name copied into Names.
  void addEntry(std::string_view name, bool checked) {
    Entries.push_back({Names->keep(name), checked});
  }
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
