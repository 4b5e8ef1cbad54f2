#include "core/files/byte_scan.h"
#include "core/files/name_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unordered_set>

namespace lantavue {
namespace {

// The blocks of every length hold each byte of the text and nothing else: a byte looked for is
// found wherever it stands, including in a last block that overlaps or a short text's repeats,
// and no byte from outside the text (a zero, or what lies past its end) shows up.
TEST(ByteScanTest, BlocksHoldEveryByteOfTheTextAndNoOther) {
  const std::string around(80, '=');
  for (std::size_t length = 0; length <= 50; ++length) {
    const std::string text = around.substr(0, 8) + std::string(length, 'a') + around;
    const std::string_view inside = std::string_view(text).substr(8, length);
    EXPECT_FALSE(holdsAnyOf<'='>(inside)) << length;
    EXPECT_FALSE(holdsAnyOf<'\0'>(inside)) << length;
    visitBlocks(inside, [length](ByteBlock block) {
      EXPECT_FALSE(anyByteSet(block != 'a')) << length;
      return false;
    });
    for (std::size_t at = 0; at < length; ++at) {
      std::string marked(length, 'a');
      marked[at] = '\n';
      EXPECT_TRUE((holdsAnyOf<'\r', '\n'>(marked))) << length << " " << at;
    }
  }
}

// Names that differ only in ASCII case hash alike, at every length and wherever the capitals
// stand; bytes beyond ASCII are not folded.
TEST(ByteScanTest, FoldedHashIgnoresAsciiCaseOnly) {
  for (std::size_t length = 1; length <= 40; ++length) {
    std::string small;
    for (std::size_t i = 0; i < length; ++i)
      small += static_cast<char>('a' + (i * 7) % 26);
    for (std::size_t at = 0; at < length; ++at) {
      std::string capital = small;
      capital[at] = static_cast<char>(capital[at] - 'a' + 'A');
      ASSERT_EQ(foldedHash(capital), foldedHash(small)) << length << " " << at;
      capital[at] = '\xC3'; // not a letter: another name
      EXPECT_NE(foldedHash(capital), foldedHash(small)) << length << " " << at;
    }
  }
  EXPECT_NE(foldedHash("\xC3\xA9"), foldedHash("\xC3\x89")); // é and É are other names
}

// Names of a folder's usual shapes, told apart by a digit or two or by their order, hash apart
// nearly always: a table of them stays a table, not a few long chains.
TEST(ByteScanTest, FoldedHashSpreadsNamesOfOneShape) {
  std::unordered_set<std::uint32_t> hashes;
  std::unordered_set<std::uint32_t> slots; // the low bits, which pick a slot
  constexpr int kNames = 30000;
  for (int i = 0; i < kNames; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, i % 2 ? "IMG_%08d.JPG" : "Holiday photo %d (copy).jpeg", i);
    hashes.insert(foldedHash(name));
    slots.insert(foldedHash(name) & 0xFFFF);
  }
  EXPECT_GE(hashes.size(), kNames - 2u);
  // Thrown at random, 30,000 names land in 65,536 * (1 - e^(-30000/65536)), about 24,070 slots.
  EXPECT_GE(slots.size(), 23000u);
  EXPECT_NE(foldedHash("ab"), foldedHash("ba"));
  EXPECT_NE(foldedHash("a"), foldedHash("aa")); // a short name's repeated bytes count once
  EXPECT_NE(foldedHash(std::string(16, 'x') + "ab"), foldedHash(std::string(16, 'x') + "ba"));
}

} // namespace
} // namespace lantavue
