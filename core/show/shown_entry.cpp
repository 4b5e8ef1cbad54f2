#include "core/show/shown_entry.h"

#include "core/base/ascii_case.h"
#include "core/base/error.h"
#include "core/picture/codecs/picture_file.h"
#include "core/show/file_lookup.h"
#include "core/show/rotation_marker.h"

namespace lantavue {

EntryFile locateEntry(const std::string& folder, std::string_view entry, FileLookup& lookup) {
  const MarkedName marked = splitMarker(entry);
  EntryFile file;
  file.degrees = marked.degrees;
  file.name = marked.name;
  file.path = lookup.find(folder, file.name);
  if (!file.path.empty()) {
    file.kind = pictureKindOf(file.path);
    file.foundName = file.path.substr(joinPath(folder, {}).size());
  }
  return file;
}

ShownEntry loadEntry(const std::string& folder, std::string_view entry, FileLookup& lookup,
                     const ReadAheadSource& readAhead, PixelMemorySource* memory,
                     const PictureReader& read) {
  EntryFile file = locateEntry(folder, entry, lookup);
  ShownEntry shown;
  shown.degrees = file.degrees;
  if (file.path.empty()) {
    shown.path = joinPath(folder, lowerAscii(std::move(file.name)));
    shown.status = EntryStatus::Missing;
    return shown;
  }
  shown.path = std::move(file.path);
  if (file.kind == PictureKind::None) {
    shown.status = EntryStatus::Unsupported;
    return shown;
  }
  if (readAhead) {
    if (std::optional<Bitmap> prepared = readAhead(shown.path)) {
      shown.bitmap = std::move(*prepared);
      shown.status = EntryStatus::Loaded;
      shown.readAhead = true;
      return shown;
    }
  }
  try {
    shown.bitmap = read(shown.path, file.kind, memory);
    shown.status = EntryStatus::Loaded;
  } catch (const LantavueError& e) {
    shown.status = EntryStatus::Unreadable;
    shown.error = e.what();
  }
  return shown;
}

} // namespace lantavue
