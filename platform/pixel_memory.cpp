#include "platform/pixel_memory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace lantavue {

void FreePixelMemory::operator()(std::uint8_t* p) const {
  std::free(p);
}

PixelMemory allocatePixelMemory(std::size_t bytes) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  void* p = nullptr;
  if (bytes >= 2 * kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, rounded);
    if (p)
      madvise(p, rounded, MADV_HUGEPAGE);
  } else {
    p = std::malloc(bytes);
  }
  if (!p)
    throw std::bad_alloc();
  return PixelMemory(static_cast<std::uint8_t*>(p));
}

} // namespace lantavue
