#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"
#include "core/picture/picture_types.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lantavue {

// The kind a file is shown as, by its name's extension (the table of picture types); None
// for any other name, ".jpeg" included.
PictureKind pictureKindOf(std::string_view path);

// Decodes a file's bytes with the reader for kind; None throws "Unsupported file type". The
// picture's pixels take large memory from `memory` first, when given.
Bitmap decodePicture(ByteSource& source, PictureKind kind, PixelMemorySource* memory = nullptr);
Bitmap decodePicture(std::span<const std::uint8_t> bytes, PictureKind kind,
                     PixelMemorySource* memory = nullptr);

// Decodes the file as its reader reads it, header first and no further than the picture
// goes. Any failure (cannot open, not a regular file, cannot read, damaged data) throws
// LantavueError with a short message.
Bitmap readPictureFile(const std::string& path, PictureKind kind,
                       PixelMemorySource* memory = nullptr);

// The file's bytes for a reader, with readPictureFile's refusals of what cannot be opened or is
// not a regular file.
FileSource openPictureFile(const std::string& path);

// Reads a picture file as readPictureFile does; tests put in one that counts what is read.
using PictureReader =
    std::function<Bitmap(const std::string& path, PictureKind kind, PixelMemorySource* memory)>;

// The 256 greys that 8-bit grey pictures are shown through: entry i is (i, i, i).
std::vector<PaletteColour> greyPalette();

} // namespace lantavue
