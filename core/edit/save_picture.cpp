#include "core/edit/save_picture.h"

#include "core/edit/picture_names.h"
#include "core/base/ascii_case.h"
#include "core/files/atomic_file.h"
#include "core/picture/codecs/bmp_writer.h"
#include "core/picture/codecs/gif_writer.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/codecs/png_writer.h"

#include <exception>

namespace lantavue {

namespace {

int saveFileTypeOf(std::string_view extension) {
  const std::string lowered = lowerAscii(std::string(extension));
  for (std::size_t i = 0; i < kSaveFileTypes.size(); ++i) {
    if (lowered == kSaveFileTypes[i].extension)
      return static_cast<int>(i) + 1;
  }
  return 0;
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

namespace {

std::vector<std::uint8_t> encode(const Bitmap& bitmap, PictureKind kind) {
  switch (kind) {
  case PictureKind::Bmp:
    return encodeBmp(bitmap);
  case PictureKind::Jpeg:
    return encodeJpeg(bitmap);
  case PictureKind::Png:
    return encodePng(bitmap);
  case PictureKind::Gif:
    return encodeGif(bitmap);
  case PictureKind::None:
    break;
  }
  return {};
}

} // namespace

SaveOutcome savePicture(const std::string& path, const Bitmap& bitmap) {
  // The same four extensions the folder listing shows; ".jpeg" is not one of them.
  const PictureKind kind = pictureKindOf(path);
  if (kind == PictureKind::None)
    return SaveOutcome::NotAPictureName;
  try {
    const std::vector<std::uint8_t> bytes = encode(bitmap, kind);
    writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return SaveOutcome::Saved;
  } catch (const std::exception&) {
    // Whatever the cause (a writer's error, no memory, no room, no rights), one message.
    return SaveOutcome::Failed;
  }
}

} // namespace lantavue
