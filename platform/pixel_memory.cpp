#include "platform/pixel_memory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace lantavue {

namespace {
thread_local PixelMemorySource* currentSource = nullptr;
} // namespace

PixelMemorySourceScope::PixelMemorySourceScope(PixelMemorySource& source) : outer_(currentSource) {
  currentSource = &source;
}

PixelMemorySourceScope::~PixelMemorySourceScope() {
  // Scopes on a thread must end in reverse order, or a source already gone could become current
  // again.
  currentSource = outer_;
}

void FreePixelMemory::operator()(std::uint8_t* p) const {
  std::free(p);
}

PixelMemory allocatePixelMemory(std::size_t bytes) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static_assert(kLargePixelMemory == 2 * kHugePage);
  void* p = nullptr;
  if (bytes >= kLargePixelMemory) {
    if (currentSource)
      if (PixelMemory reused = currentSource->take(bytes))
        return reused;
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
