#include "show/shown_entry.h"

#include "platform/codecs/picture_file.h"
#include "platform/error.h"
#include "show/file_lookup.h"
#include "show/rotation_marker.h"

namespace lantavue {

ShownEntry loadEntry(const std::string& folder, std::string_view entry, FileLookup& lookup) {
  const MarkedName marked = splitMarker(entry);
  const std::string name(marked.name);
  ShownEntry shown;
  shown.degrees = marked.degrees;
  shown.path = lookup.find(folder, name);
  if (shown.path.empty()) {
    shown.path = joinPath(folder, lowerAscii(name));
    shown.status = EntryStatus::Missing;
    return shown;
  }
  const PictureKind kind = pictureKindOf(shown.path);
  if (kind == PictureKind::None) {
    shown.status = EntryStatus::Unsupported;
    return shown;
  }
  try {
    shown.bitmap = readPictureFile(shown.path, kind);
    shown.status = EntryStatus::Loaded;
  } catch (const LantavueError& e) {
    shown.status = EntryStatus::Unreadable;
    shown.error = e.what();
  }
  return shown;
}

} // namespace lantavue
