#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lantavue {

// Sixteen bytes looked at together: a comparison gives all ones in each byte that matches.
using ByteBlock = std::uint8_t __attribute__((vector_size(16)));

// A bit for each byte of a comparison's result, the first byte's lowest.
inline std::uint32_t byteBits(ByteBlock matches) {
#ifdef __SSE2__
  return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(matches)));
#else
  // The high bit of each byte of a half, gathered into its top byte by one multiply.
  using Halves = std::uint64_t __attribute__((vector_size(16)));
  const auto halves = reinterpret_cast<Halves>(matches) & 0x8080808080808080u;
  const auto gathered = (halves * 0x0002040810204081u) >> 56;
  return static_cast<std::uint32_t>(gathered[0] | gathered[1] << 8);
#endif
}

inline bool anyByteSet(ByteBlock block) {
  using Halves = std::uint64_t __attribute__((vector_size(16)));
  const auto halves = reinterpret_cast<Halves>(block);
  return (halves[0] | halves[1]) != 0;
}

namespace detail {

inline ByteBlock loadBlock(const char* at) {
  ByteBlock block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

template <typename Word> Word loadBytes(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// A block made of the bytes of a text shorter than a block, each of them at least once and no
// other byte, read with a few loads that overlap where the text is short.
inline ByteBlock shortBlock(const char* text, std::size_t size) {
  using Halves = std::uint64_t __attribute__((vector_size(16)));
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  std::uint64_t low;
  std::uint64_t high;
  if (size >= 8) {
    low = loadBytes<std::uint64_t>(text);
    high = loadBytes<std::uint64_t>(text + size - 8);
  } else if (size >= 4) {
    low = high = loadBytes<std::uint32_t>(text) |
                 std::uint64_t{loadBytes<std::uint32_t>(text + size - 4)} << 32;
  } else {
    const auto byteAt = [text](std::size_t i) { return std::uint64_t{std::uint8_t(text[i])}; };
    low = high = (byteAt(0) * kOnes & ~std::uint64_t{0xFFFF00}) | byteAt(size / 2) << 8 |
                 byteAt(size - 1) << 16;
  }
  return reinterpret_cast<ByteBlock>(Halves{low, high});
}

} // namespace detail

// Shows `visit` blocks of sixteen bytes that between them hold every byte of the text and no
// other byte, until it returns true, and says whether it did. The last block overlaps the one
// before, and a text shorter than a block repeats some of its bytes; a text gives the same
// blocks every time, so they serve for hashing it as well as for asking whether it has a byte
// of some kind. Always inlined, so what the visitor gathers stays in registers.
template <typename Visit>
[[gnu::always_inline]] inline bool visitBlocks(std::string_view text, Visit visit) {
  constexpr std::size_t kBlock = sizeof(ByteBlock);
  if (text.empty())
    return false;
  if (text.size() < kBlock)
    return visit(detail::shortBlock(text.data(), text.size()));
  const std::size_t last = text.size() - kBlock;
  for (std::size_t pos = 0; pos < last; pos += kBlock) {
    if (visit(detail::loadBlock(text.data() + pos)))
      return true;
  }
  return visit(detail::loadBlock(text.data() + last));
}

// Copies a short run of bytes as two loads and two stores that overlap as the size asks, with
// no call: a long list's lines are made of short names and shorter line ends, for which a call
// to memcpy cost more than the copy. Other sizes go to memcpy.
[[gnu::always_inline]] inline void copyBytes(char* to, const char* from, std::size_t size) {
  const auto copyPair = [&]<typename Part>(Part) {
    const auto first = detail::loadBytes<Part>(from);
    const auto last = detail::loadBytes<Part>(from + size - sizeof(Part));
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + size - sizeof last, &last, sizeof last);
  };
  if (size >= sizeof(ByteBlock) && size <= 2 * sizeof(ByteBlock))
    copyPair(ByteBlock{});
  else if (size >= sizeof(std::uint64_t) && size < sizeof(ByteBlock))
    copyPair(std::uint64_t{});
  else if (size >= sizeof(std::uint32_t) && size < sizeof(std::uint64_t))
    copyPair(std::uint32_t{});
  else
    std::memcpy(to, from, size);
}

// All ones in each byte of the block that is one of the bytes.
template <char... Bytes> ByteBlock matching(ByteBlock block) {
  return reinterpret_cast<ByteBlock>(((block == static_cast<std::uint8_t>(Bytes)) | ...));
}

// Whether the text holds any of the bytes, sixteen looked at together: every name and value
// of a long list is checked for a few bytes that cannot be stored as they stand.
template <char... Bytes> bool holdsAnyOf(std::string_view text) {
  return visitBlocks(text, [](ByteBlock block) { return anyByteSet(matching<Bytes...>(block)); });
}

} // namespace lantavue
