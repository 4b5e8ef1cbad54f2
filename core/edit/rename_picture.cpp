#include "core/edit/rename_picture.h"

#include "core/base/ascii_case.h"
#include "core/edit/picture_names.h"
#include "core/files/file_rename.h"
#include "core/show/file_lookup.h"

namespace lantavue {

std::string renamedFileName(std::string_view oldName, std::string_view answer) {
  const std::string_view typed = nameExtension(answer);
  std::string name(answer.substr(0, answer.size() - typed.size()));
  name += lowerAscii(std::string(nameExtension(oldName)));
  return name;
}

std::optional<std::string> renamePicture(const std::string& pictureFolder, std::string_view oldName,
                                         std::string_view answer) {
  const std::string oldPath = joinPath(pictureFolder, std::string(oldName));
  std::string newName = renamedFileName(oldPath, answer);
  if (!renameWithoutReplacing(oldPath, joinPath(pictureFolder, newName)))
    return std::nullopt;
  return newName;
}

} // namespace lantavue
