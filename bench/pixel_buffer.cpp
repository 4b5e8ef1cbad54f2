#include "bench/pixel_buffer.h"

#include <new>
#include <sys/mman.h>

namespace lantavue::bench {

Buffer allocateBuffer(std::size_t bytes, Allocation allocation) {
  // The same rule as Bitmap's: buffers of two huge pages or more are aligned for them and the
  // kernel is asked to back them so.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  void* p = nullptr;
  if (allocation == Allocation::HugePages && bytes >= 2 * kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, rounded);
    if (p)
      madvise(p, rounded, MADV_HUGEPAGE);
  } else {
    p = std::malloc(bytes);
  }
  if (!p)
    throw std::bad_alloc();
  return Buffer(static_cast<std::uint8_t*>(p));
}

} // namespace lantavue::bench
