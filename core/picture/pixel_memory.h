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

// Memory aligned for huge pages and asked to be backed by them, uninitialised, whatever its
// size: for other large buffers (a file's text) that would otherwise cost a fault per 4 KiB
// page. Never comes from a PixelMemorySource. Throws std::bad_alloc.
PixelMemory allocateHugePageMemory(std::size_t bytes);

// The same as allocatePixelMemory, every byte zero. Large buffers come fresh from the kernel and stay untouched
// until written: a picture that claims a huge canvas but holds a few bytes of data costs
// only the pages its data reaches.
PixelMemory allocateZeroedPixelMemory(std::size_t bytes);

// Memory that pictures no longer shown have given back, already backed by pages (see
// pixel_pool.h). What it hands out holds old pixels, never zeros.
class PixelMemorySource {
public:
  // Memory for `bytes` (large requests only), or empty when it holds none that fits.
  virtual PixelMemory take(std::size_t bytes) = 0;

protected:
  ~PixelMemorySource() = default;
};

// While it lives, allocatePixelMemory on this thread asks `source` first for large buffers,
// so a decode that runs inside it reuses memory instead of paying the kernel to zero fresh
// pages. Requests for zeroed memory never come from it.
class PixelMemorySourceScope {
public:
  explicit PixelMemorySourceScope(PixelMemorySource& source);
  ~PixelMemorySourceScope();
  PixelMemorySourceScope(const PixelMemorySourceScope&) = delete;
  PixelMemorySourceScope& operator=(const PixelMemorySourceScope&) = delete;

private:
  PixelMemorySource* outer_;
};

// Buffers from this size up are aligned for huge pages, and only these are worth reusing.
constexpr std::size_t kLargePixelMemory = std::size_t{4} << 20;

} // namespace lantavue
