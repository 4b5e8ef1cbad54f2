#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"

#include <cstdint>
#include <span>

namespace lantavue {

// Decodes the first picture of a GIF file as an Indexed8 bitmap the size of the
// file's screen: the screen's background index everywhere, the picture drawn at its offset and
// clipped, with the picture's colour table (its own, else the global one). Transparency is
// ignored. A file whose screen size is zero gets the picture's own size. Throws LantavueError
// when the file has no picture, no colour table for it, or cannot be read.
Bitmap decodeGif(ByteSource& source);
Bitmap decodeGif(std::span<const std::uint8_t> bytes);

} // namespace lantavue
