#pragma once

#include "core/picture/pixel_memory.h"

#include <cstddef>
#include <cstdint>

namespace lantavue::bench {

// How a reference takes memory for its output. HugePages does what Bitmap does for large
// pictures, so comparing against it measures the work alone; Plain (malloc) shows what the huge
// pages are worth.
enum class Allocation { HugePages, Plain };

using Buffer = PixelMemory;

// Fresh, untouched memory, as a decoder or a turn gets it for each new picture.
Buffer allocateBuffer(std::size_t bytes, Allocation allocation);

} // namespace lantavue::bench
