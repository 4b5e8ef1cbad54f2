#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lantavue {

struct FreePixelMemory {
  std::size_t mappedBytes = 0; // nonzero for memory mapped straight from the kernel
  void operator()(std::uint8_t* p) const;
};
using PixelMemory = std::unique_ptr<std::uint8_t[], FreePixelMemory>;

// Memory for a picture's pixels, uninitialised. A photograph's pixels are tens of
// megabytes, and touching that much fresh memory page by page costs more than
// decoding or turning it, so large buffers are aligned for huge pages and the kernel
// is asked to back them so. Throws std::bad_alloc.
PixelMemory allocatePixelMemory(std::size_t bytes);

// The same, every byte zero. Large buffers come fresh from the kernel and stay untouched
// until written: a picture that claims a huge canvas but holds a few bytes of data costs
// only the pages its data reaches.
PixelMemory allocateZeroedPixelMemory(std::size_t bytes);

} // namespace lantavue
