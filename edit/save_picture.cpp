#include "edit/save_picture.h"

#include "edit/picture_names.h"
#include "platform/atomic_file.h"
#include "platform/codecs/bmp_writer.h"
#include "platform/codecs/gif_writer.h"
#include "platform/codecs/jpeg_writer.h"
#include "platform/codecs/picture_file.h"
#include "platform/codecs/png_writer.h"
#include "platform/ascii_case.h"

#include <exception>

namespace lantavue {

SaveDialogSetup saveDialogSetup(const std::string& pictureFolder, std::string_view entry) {
  const std::string_view extension = nameExtension(entry);
  SaveDialogSetup setup;
  setup.startFolder = pictureFolder;
  setup.defaultExtension = lowerAscii(std::string(extension));
  for (std::size_t i = 0; i < kSaveFileTypes.size(); ++i) {
    // ".png" sits at index 2 and gives type 3; an extension outside the table leaves 0.
    if (setup.defaultExtension == kSaveFileTypes[i].extension)
      setup.fileType = static_cast<int>(i) + 1;
  }
  setup.fileName = std::string(entry.substr(0, entry.size() - extension.size()));
  return setup;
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
  // savePicture returns before encoding for this kind; the case keeps the switch complete, and the
  // result would be no bytes.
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
