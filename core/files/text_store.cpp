#include "core/files/text_store.h"

#include <algorithm>
#include <cstring>

namespace lantavue {

std::string_view TextStore::keep(std::initializer_list<std::string_view> parts) {
  constexpr std::size_t kFirstBlock = 64 * 1024;
  std::size_t size = 0;
  for (const std::string_view part : parts)
    size += part.size();
  if (size == 0)
    return {};
  if (size > left_) {
    // Each block as large as all before it, so a long list needs few and wastes at most half.
    const std::size_t block = std::max({kFirstBlock, held_, size});
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
    free_ = blocks_.back().get();
    left_ = block;
    held_ += block;
  }
  char* const start = free_;
  for (const std::string_view part : parts) {
    if (!part.empty()) // an empty view may hold no address, which memcpy may not be given
      std::memcpy(free_, part.data(), part.size());
    free_ += part.size();
  }
  left_ -= size;
  return {start, size};
}

std::string_view TextStore::adopt(std::string text) {
  return adopted_.emplace_back(std::move(text)); // a deque never moves what it holds
}

} // namespace lantavue
