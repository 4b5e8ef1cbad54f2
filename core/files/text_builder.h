#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace lantavue {

// Text built by writing at its end in place: room is added uninitialised, with no zero-filling
// and no call per part, as a long run of short lines is built. A TextStore takes it whole.
class TextBuilder {
public:
  void reserve(std::size_t bytes);
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view text() const { return {data_.get(), size_}; }
  char* data() { return data_.get(); }
  // Room for `bytes` more at the end, counted in the size, for the caller to fill.
  char* extend(std::size_t bytes) {
    if (capacity_ - size_ < bytes)
      grow(bytes);
    char* const at = data_.get() + size_;
    size_ += bytes;
    return at;
  }
  void append(std::string_view text);
  // The memory, the text at its start; the builder is left empty.
  std::unique_ptr<char[]> release();

private:
  void grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

} // namespace lantavue
