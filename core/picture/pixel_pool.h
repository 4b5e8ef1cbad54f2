#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/pixel_memory.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace lantavue {

// Large pixel buffers kept after their pictures left the screen, so that the next picture of
// about the same size is decoded into memory whose pages the kernel has already backed: a
// fresh 72 MB buffer costs a quarter of a step in page faults and zeroing. Safe to use from
// several threads; a decode is handed it as the memory its bitmap takes.
class PixelMemoryPool final : public PixelMemorySource {
public:
  explicit PixelMemoryPool(std::size_t maxBuffers) : maxBuffers_(maxBuffers) {}

  // Keeps the bitmap's pixel memory. Small buffers are freed at once; past the bound, the
  // buffer kept longest is freed.
  void recycle(Bitmap bitmap);
  // A kept buffer of at least `bytes` and not much more (a small picture does not pin a large
  // buffer), or empty.
  PixelMemory take(std::size_t bytes) override;
  // Frees every kept buffer: nothing is going to be decoded soon.
  void release();

  std::size_t buffers() const;

private:
  struct Buffer {
    PixelMemory memory;
    std::size_t bytes;
  };

  const std::size_t maxBuffers_;
  mutable std::mutex mutex_;
  std::vector<Buffer> kept_;
};

} // namespace lantavue
