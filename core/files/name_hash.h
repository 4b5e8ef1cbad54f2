#pragma once

#include "core/files/byte_scan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lantavue {

// The hash that INI names are looked up by, the same for names that differ only in ASCII case.
// The name's bytes, capitals made small, are taken sixteen at a time as visitBlocks gives them,
// each made distinct by its place, and gathered in two ways: summed, and each 64-bit half's two
// 32-bit halves multiplied and summed; a few vector steps a block, where a 128-bit multiply of
// each half had cost most of a long list's hashing. The two sums are mixed once at the end, so
// the low bits that pick a slot depend on every byte. A caller that looks at the blocks for other
// reasons adds them as it goes, so a name is passed over once.
class FoldedNameHash {
public:
  explicit FoldedNameHash(std::size_t size) : sums_{size, 0} {}

  void add(ByteBlock block) {
    const auto capitals = reinterpret_cast<ByteBlock>(block - 'A' < 26);
    const Lanes folded = reinterpret_cast<Lanes>(block | (capitals & 0x20)) ^ place_;
    sums_ += folded;
    products_ += halvesMultiplied(folded);
    place_ += Lanes{kStep, kStep};
  }

  std::uint32_t value() const {
    const unsigned __int128 product =
        static_cast<unsigned __int128>(sums_[0] ^ products_[1] ^ kStep) *
        (sums_[1] ^ products_[0] ^ kMultiplier);
    std::uint64_t hash =
        static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    return static_cast<std::uint32_t>(hash ^ (hash >> 33));
  }

private:
  using Lanes = std::uint64_t __attribute__((vector_size(16)));
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  static constexpr std::uint64_t kStep = 0xD6E8FEB86659FD93u;

  // Each lane's low 32 bits times its high 32 bits, in one instruction where there is one: the
  // compiler does not see that the operands are 32-bit and multiplies out all 64.
  static Lanes halvesMultiplied(Lanes lanes) {
#ifdef __SSE2__
    return reinterpret_cast<Lanes>(
        _mm_mul_epu32(reinterpret_cast<__m128i>(lanes), reinterpret_cast<__m128i>(lanes >> 32)));
#else
    return (lanes & 0xFFFFFFFFu) * (lanes >> 32);
#endif
  }

  Lanes sums_;
  Lanes products_{};
  Lanes place_{kMultiplier, kStep};
};

inline std::uint32_t foldedHash(std::string_view name) {
  FoldedNameHash hash(name.size());
  visitBlocks(name, [&hash](ByteBlock block) {
    hash.add(block);
    return false;
  });
  return hash.value();
}

} // namespace lantavue
