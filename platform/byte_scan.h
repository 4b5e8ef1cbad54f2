#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lantavue {

// Whether the text holds any of the bytes, looked for eight at a time: every name and value
// of a long list is checked for a few bytes that cannot be stored as they stand.
template <char... Bytes>
bool holdsAnyOf(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // Nonzero when some byte of the word is zero.
  const auto zeroByte = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
  std::size_t pos = 0;
  for (; text.size() - pos >= sizeof(std::uint64_t); pos += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((zeroByte(word ^ (kOnes * static_cast<unsigned char>(Bytes))) | ...))
      return true;
  }
  for (; pos < text.size(); ++pos) {
    if (((text[pos] == Bytes) || ...))
      return true;
  }
  return false;
}

} // namespace lantavue
