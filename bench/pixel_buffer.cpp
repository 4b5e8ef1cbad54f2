/*
 * Gives out an output buffer from allocatePixelMemory or from malloc, whose null result becomes
 * std::bad_alloc.
 */
#include "bench/pixel_buffer.h"

#include <cstdlib>
#include <new>

namespace lantavue::bench {

Buffer allocateBuffer(std::size_t bytes, Allocation allocation) {
  if (allocation == Allocation::HugePages)
    return allocatePixelMemory(bytes);
  void* p = std::malloc(bytes);
  if (!p)
    throw std::bad_alloc();
  return Buffer(static_cast<std::uint8_t*>(p));
}

} // namespace lantavue::bench
