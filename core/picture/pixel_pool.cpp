#include "core/picture/pixel_pool.h"

#include <algorithm>
#include <utility>

namespace lantavue {

void PixelMemoryPool::recycle(Bitmap bitmap) {
  const std::size_t bytes = bitmap.byteCount();
  PixelMemory memory = bitmap.takePixels();
  if (!memory || bytes < kLargePixelMemory || maxBuffers_ == 0)
    return;
  Buffer evicted;
  {
    const std::lock_guard lock(mutex_);
    if (kept_.size() >= maxBuffers_) {
      evicted = std::move(kept_.front());
      kept_.erase(kept_.begin());
    }
    kept_.push_back({std::move(memory), bytes});
  }
  // `evicted` is freed here, outside the lock.
}

PixelMemory PixelMemoryPool::take(std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  // At most a quarter more than asked for, so a buffer fits pictures of one camera in either
  // orientation but a thumbnail never holds a photograph's memory.
  const auto fits = [bytes](const Buffer& b) {
    return b.bytes >= bytes && b.bytes - bytes <= bytes / 4;
  };
  const auto it = std::find_if(kept_.begin(), kept_.end(), fits);
  if (it == kept_.end())
    return {};
  PixelMemory memory = std::move(it->memory);
  kept_.erase(it);
  return memory;
}

void PixelMemoryPool::release() {
  std::vector<Buffer> freed;
  {
    const std::lock_guard lock(mutex_);
    freed.swap(kept_);
  }
}

std::size_t PixelMemoryPool::buffers() const {
  const std::lock_guard lock(mutex_);
  return kept_.size();
}

} // namespace lantavue
