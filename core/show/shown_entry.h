#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"

#include <functional>
#include <optional>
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
  int degrees = 0;        // the turn the entry's marker records, clockwise; 0 without a marker
  std::string path;       // the file found, or the built path with the name lowered when none is
  Bitmap bitmap;          // the picture as stored, before the turn, when Loaded
  std::string error;      // the reader's reason, when Unreadable
  bool readAhead = false; // the picture came from a read made before it was asked for
};

// The file an entry names, found but not read.
struct EntryFile {
  int degrees = 0;       // the turn the entry's marker records
  std::string name;      // the name without its marker
  std::string path;      // the file found, or empty
  std::string foundName; // the file found, relative to the folder as the disk spells it
  PictureKind kind = PictureKind::None; // the reader its extension names
};

// Finds the file an entry names in a folder, without reading it.
EntryFile locateEntry(const std::string& folder, std::string_view entry, FileLookup& lookup);

// Gives the picture read ahead from a path, if there is one from the file that is there now.
using ReadAheadSource = std::function<std::optional<Bitmap>(const std::string& path)>;

// Finds and reads the file an entry names in a folder with `read` (readPictureFile, or what
// tests put in its place), its pixels in `memory` where it has some; a picture that
// `readAhead` still holds for the file found is taken instead of reading it again. A reader's
// own failure becomes an Unreadable result; any other exception is a fault and passes through.
ShownEntry loadEntry(const std::string& folder, std::string_view entry, FileLookup& lookup,
                     const ReadAheadSource& readAhead = {}, PixelMemorySource* memory = nullptr,
                     const PictureReader& read = readPictureFile);

} // namespace lantavue
