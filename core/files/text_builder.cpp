#include "core/files/text_builder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lantavue {

void TextBuilder::reserve(std::size_t bytes) {
  if (bytes <= capacity_)
    return;
  auto data = std::make_unique_for_overwrite<char[]>(bytes);
  if (size_ != 0)
    std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = bytes;
}

// At least doubling, so text built without a reservation is copied a few times in all.
void TextBuilder::grow(std::size_t more) {
  reserve(std::max({size_ + more, 2 * capacity_, std::size_t{256}}));
}

void TextBuilder::append(std::string_view text) {
  if (!text.empty())
    std::memcpy(extend(text.size()), text.data(), text.size());
}

std::unique_ptr<char[]> TextBuilder::release() {
  size_ = capacity_ = 0;
  return std::move(data_);
}

} // namespace lantavue
