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

// Memory that pictures no longer shown have given back, already backed by pages (see
// pixel_pool.h). What it hands out holds old pixels, never zeros.
class PixelMemorySource {
public:
  // Memory for `bytes` (large requests only), or empty when it holds none that fits.
  virtual PixelMemory take(std::size_t bytes) = 0;

protected:
  ~PixelMemorySource() = default;
};

// Memory for a picture's pixels, uninitialised. A photograph's pixels are tens of
// megabytes, and touching that much fresh memory page by page costs more than
// decoding or turning it, so large buffers are aligned for huge pages and the kernel
// is asked to back them so; a large buffer is asked of `reuse` first, when given, so a
// decode reuses memory instead of paying the kernel to zero fresh pages. Throws
// std::bad_alloc.
PixelMemory allocatePixelMemory(std::size_t bytes, PixelMemorySource* reuse = nullptr);

// The same as allocatePixelMemory, every byte zero, and never from a PixelMemorySource. Large
// buffers come fresh from the kernel and stay untouched until written: a picture that claims a
// huge canvas but holds a few bytes of data costs only the pages its data reaches.
PixelMemory allocateZeroedPixelMemory(std::size_t bytes);

// Buffers from this size up are aligned for huge pages, and only these are worth reusing.
constexpr std::size_t kLargePixelMemory = std::size_t{4} << 20;

} // namespace lantavue
