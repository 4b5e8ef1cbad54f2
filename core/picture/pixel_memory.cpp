#include "core/picture/pixel_memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace lantavue {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundedToHugePages(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Anonymous memory aligned to a huge page: a mapping one huge page larger, trimmed.
PixelMemory mapZeroedMemory(std::size_t bytes) {
  const std::size_t rounded = roundedToHugePages(bytes);
  void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  auto* start = static_cast<std::uint8_t*>(mapped);
  const std::size_t head =
      (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
  if (head > 0)
    ::munmap(start, head);
  if (kHugePage - head > 0)
    ::munmap(start + head + rounded, kHugePage - head);
  ::madvise(start + head, rounded, MADV_HUGEPAGE);
  return PixelMemory(start + head, FreePixelMemory{rounded});
}

// Aligned for huge pages and asked to be backed by them, uninitialised.
PixelMemory allocateHugePageMemory(std::size_t bytes) {
  const std::size_t rounded = roundedToHugePages(bytes == 0 ? 1 : bytes);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p)
    throw std::bad_alloc();
  madvise(p, rounded, MADV_HUGEPAGE);
  return PixelMemory(static_cast<std::uint8_t*>(p));
}

} // namespace

void FreePixelMemory::operator()(std::uint8_t* p) const {
  if (mappedBytes > 0)
    ::munmap(p, mappedBytes);
  else
    std::free(p);
}

PixelMemory allocatePixelMemory(std::size_t bytes, PixelMemorySource* reuse) {
  static_assert(kLargePixelMemory == 2 * kHugePage);
  if (bytes >= kLargePixelMemory) {
    if (reuse)
      if (PixelMemory reused = reuse->take(bytes))
        return reused;
    return allocateHugePageMemory(bytes);
  }
  void* p = std::malloc(bytes);
  if (!p)
    throw std::bad_alloc();
  return PixelMemory(static_cast<std::uint8_t*>(p));
}

PixelMemory allocateZeroedPixelMemory(std::size_t bytes) {
  if (bytes >= 2 * kHugePage)
    return mapZeroedMemory(bytes);
  void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (!p)
    throw std::bad_alloc();
  return PixelMemory(static_cast<std::uint8_t*>(p));
}

} // namespace lantavue
