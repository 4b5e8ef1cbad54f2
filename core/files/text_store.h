#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantavue {

// Text kept in blocks that never move, so views into it stay valid for the store's life. Many
// short texts share a block, which makes a long list of names a handful of allocations rather
// than one each; blocks grow with what the store holds.
class TextStore {
public:
  // The parts joined, copied into the store.
  std::string_view keep(std::initializer_list<std::string_view> parts);
  std::string_view keep(std::string_view text) { return keep({text}); }
  // The text itself, taken over whole rather than copied.
  std::string_view adopt(std::string text);
  // Keeps whatever holds other text alive as long as the store, so views into that text can
  // stand beside the store's own.
  void hold(std::shared_ptr<const void> owner) { owners_.push_back(std::move(owner)); }

private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::deque<std::string> adopted_;
  std::vector<std::shared_ptr<const void>> owners_;
  char* free_ = nullptr; // the unused end of the newest block
  std::size_t left_ = 0;
  std::size_t held_ = 0; // bytes in blocks, so the next block can match them
};

} // namespace lantavue
