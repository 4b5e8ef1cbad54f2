#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"
#include "core/picture/pixel_memory.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lantavue {

enum class PictureKind { None, Bmp, Jpeg, Gif, Png };

// One picture type: the extension that names it, its reader and writer, and what the save
// dialog offers for it. A file is shown as a type only by that exact extension (ASCII case
// ignored): ".jpeg" is none of them.
struct PictureType {
  PictureKind kind;
  std::string_view extension; // lower case, dot included
  std::string_view mimeType;  // the desktop's name of the type, for the desktop entry
  Bitmap (*decode)(ByteSource& source, PixelMemorySource* memory);
  std::vector<std::uint8_t> (*encode)(const Bitmap& bitmap);
  std::string_view saveFilter; // the save dialog's description of the type
  int saveIndex;               // the type's number in the save dialog, from 1
};

// Every picture type, in the order the folder scan lists them: all of the first type's
// files, then the second's, and so on. Adding a type is adding its row (and its codec).
extern const std::array<PictureType, 4> kPictureTypes;

// The type a path names by the extension of its last part (from its last dot), or null.
const PictureType* pictureTypeOf(std::string_view path);
// The type of a kind, or null for None.
const PictureType* pictureTypeOf(PictureKind kind);
// The types in the order the save dialog numbers them.
std::array<const PictureType*, kPictureTypes.size()> saveDialogTypes();

} // namespace lantavue
