#pragma once

#include "platform/bitmap.h"

#include <string>
#include <string_view>

namespace lantavue {

class FileLookup;

enum class EntryStatus {
  Loaded,      // the picture was read
  Missing,     // no file at the entry's path
  Unreadable,  // the file is there but its reader refused it (damaged or mislabelled)
  Unsupported, // the extension names none of the four readers: nothing is read
};

// What the display needs to show one list entry.
struct ShownEntry {
  EntryStatus status = EntryStatus::Missing;
  int degrees = 0;   // the turn the entry's marker records, clockwise; 0 without a marker
  std::string path;  // the file found, or the built path with the name lowered when none is
  Bitmap bitmap;     // the picture as stored, before the turn, when Loaded
  std::string error; // the reader's reason, when Unreadable
};

// Finds and reads the file an entry names in a folder. A reader's own failure becomes an
// Unreadable result; any other exception is a fault and passes through.
ShownEntry loadEntry(const std::string& folder, std::string_view entry, FileLookup& lookup);

} // namespace lantavue
