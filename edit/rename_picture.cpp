#include "edit/rename_picture.h"

#include "edit/picture_names.h"
#include "platform/file_rename.h"
#include "platform/ascii_case.h"
#include "show/file_lookup.h"

namespace lantavue {

std::string_view renameProposal(std::string_view entry) {
  return withoutMarker(entry);
}

std::string renamedFileName(std::string_view oldName, std::string_view answer) {
  const std::string_view typed = nameExtension(answer);
  std::string name(answer.substr(0, answer.size() - typed.size()));
  // With "Sea.JPG" as the old name, the answer "lake.png" loses ".png" and becomes "lake.jpg".
  name += lowerAscii(std::string(nameExtension(oldName)));
  return name;
}

std::optional<std::string> renamePicture(const std::string& pictureFolder, std::string_view entry,
                                         std::string_view answer) {
  const std::string_view oldName = withoutMarker(entry);
  const std::string oldPath = joinPath(pictureFolder, std::string(oldName));
  const std::string newPath = joinPath(pictureFolder, renamedFileName(oldPath, answer));
  if (!renameWithoutReplacing(oldPath, newPath))
    return std::nullopt;
  // Without a slash, npos + 1 wraps to 0 and the whole path is returned.
  return newPath.substr(newPath.rfind('/') + 1);
}

} // namespace lantavue
