#pragma once

#include "platform/bitmap.h"

#include <cstdint>
#include <span>

namespace lantavue {

// Decodes a JPEG file held in memory. Colour pictures come out as Bgr24, grey ones as Indexed8
// with a grey palette, CMYK and YCCK ones converted to Bgr24. Throws LantavueError unless the
// data holds a whole, readable JPEG picture.
Bitmap decodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace lantavue
