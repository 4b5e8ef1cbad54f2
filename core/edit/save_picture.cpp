#include "core/edit/save_picture.h"

#include "core/base/ascii_case.h"
#include "core/edit/picture_names.h"
#include "core/files/atomic_file.h"
#include "core/picture/picture_types.h"

#include <exception>

namespace lantavue {

namespace {

int saveFileTypeOf(std::string_view extension) {
  const PictureType* type = pictureTypeOf(extension);
  return type ? type->saveIndex : 0;
}

} // namespace

SaveDialogSetup saveDialogSetup(const std::string& pictureFolder, std::string_view entry) {
  const std::string_view extension = nameExtension(entry);
  SaveDialogSetup setup;
  setup.startFolder = pictureFolder;
  setup.defaultExtension = lowerAscii(std::string(extension));
  setup.fileType = saveFileTypeOf(extension);
  setup.fileName = std::string(entry.substr(0, entry.size() - extension.size()));
  return setup;
}

SaveDialogSetup saveDialogSetupForFile(std::string_view foundPath, std::string_view entry) {
  const std::size_t slash = foundPath.rfind('/');
  const std::string_view name = foundPath.substr(slash + 1);
  const std::string_view extension = nameExtension(name);
  SaveDialogSetup setup;
  setup.startFolder = std::string(slash == 0 ? foundPath.substr(0, 1) : foundPath.substr(0, slash));
  setup.defaultExtension = std::string(extension);
  setup.fileType = saveFileTypeOf(extension);
  setup.fileName = std::string(entry.substr(0, entry.size() - withoutMarker(entry).size()));
  setup.fileName += name.substr(0, name.size() - extension.size());
  return setup;
}

std::string nameWithTypeExtension(std::string_view name, std::string_view typeExtension,
                                  const std::function<bool(std::string_view)>& isKnownType) {
  const std::string_view extension = nameExtension(name);
  if (extension.size() > 1 && isKnownType(extension.substr(1)))
    return std::string(name);
  return std::string(name) + std::string(typeExtension);
}

namespace {} // namespace

SaveOutcome savePicture(const std::string& path, const Bitmap& bitmap) {
  // The same four extensions the folder listing shows; ".jpeg" is not one of them.
  const PictureType* type = pictureTypeOf(path);
  if (type == nullptr)
    return SaveOutcome::NotAPictureName;
  try {
    const std::vector<std::uint8_t> bytes = type->encode(bitmap);
    writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return SaveOutcome::Saved;
  } catch (const std::exception&) {
    // Whatever the cause (a writer's error, no memory, no room, no rights), one message.
    return SaveOutcome::Failed;
  }
}

} // namespace lantavue
