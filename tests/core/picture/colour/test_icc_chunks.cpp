#include "core/picture/colour/icc_chunks.h"
#include "support/test_profiles.h"

#include <gtest/gtest.h>

#include <numeric>

namespace lantavue::test {
namespace {

std::vector<std::uint8_t> counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes;
}

std::optional<std::vector<std::uint8_t>> join(const std::vector<std::vector<std::uint8_t>>& in) {
  const std::vector<std::span<const std::uint8_t>> spans(in.begin(), in.end());
  return joinIccChunks(spans);
}

TEST(IccChunks, PartsAreJoinedInSequenceOrderWhateverTheirOrderInTheFile) {
  const std::vector<std::uint8_t> profile = counting(250);
  const std::span<const std::uint8_t> p(profile);
  const std::vector<std::uint8_t> other = {'E', 'x', 'i', 'f', 0, 0, 1, 2};
  const struct {
    const char* what;
    std::vector<std::vector<std::uint8_t>> payloads;
  } cases[] = {
      {"one part", {iccChunk(1, 1, p)}},
      {"in order",
       {iccChunk(1, 3, p.first(100)), iccChunk(2, 3, p.subspan(100, 50)),
        iccChunk(3, 3, p.subspan(150))}},
      {"out of order",
       {iccChunk(3, 3, p.subspan(150)), iccChunk(1, 3, p.first(100)),
        iccChunk(2, 3, p.subspan(100, 50))}},
      {"among other APP2 segments",
       {other, iccChunk(2, 2, p.subspan(7)), other, iccChunk(1, 2, p.first(7))}},
  };
  for (const auto& c : cases) {
    const std::optional<std::vector<std::uint8_t>> joined = join(c.payloads);
    ASSERT_TRUE(joined) << c.what;
    EXPECT_EQ(*joined, profile) << c.what;
  }
}

TEST(IccChunks, ASetThatIsNotWholeAndConsistentGivesNoProfile) {
  const std::vector<std::uint8_t> profile = counting(90);
  const std::span<const std::uint8_t> p(profile);
  const struct {
    const char* what;
    std::vector<std::vector<std::uint8_t>> payloads;
  } cases[] = {
      {"no segments", {}},
      {"no ICC segment", {{'E', 'x', 'i', 'f', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}}},
      {"the middle part missing", {iccChunk(1, 3, p.first(30)), iccChunk(3, 3, p.subspan(60))}},
      {"the last part missing", {iccChunk(1, 2, p.first(30))}},
      {"a part twice",
       {iccChunk(1, 2, p.first(30)), iccChunk(1, 2, p.first(30)), iccChunk(2, 2, p.subspan(30))}},
      {"counts that differ", {iccChunk(1, 2, p.first(30)), iccChunk(2, 3, p.subspan(30))}},
      {"number 0", {iccChunk(0, 1, p)}},
      {"a number past the count", {iccChunk(1, 1, p), iccChunk(2, 1, p)}},
      {"a count of 0", {iccChunk(0, 0, p)}},
      {"a header cut short", {{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1}}},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(join(c.payloads)) << c.what;
}

TEST(IccChunks, SplittingFillsEachSegmentAndJoinsBack) {
  for (const std::size_t size :
       {std::size_t{1}, kIccChunkBytes, kIccChunkBytes + 1, 3 * kIccChunkBytes + 17}) {
    const std::vector<std::uint8_t> profile = counting(size);
    const std::vector<std::vector<std::uint8_t>> chunks = splitIccChunks(profile);
    ASSERT_EQ(chunks.size(), (size + kIccChunkBytes - 1) / kIccChunkBytes) << size;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_LE(chunks[i].size(), 65533u) << "a segment holds 65535 bytes, its length included";
      EXPECT_EQ(chunks[i][12], i + 1);
      EXPECT_EQ(chunks[i][13], chunks.size());
    }
    EXPECT_EQ(join(chunks), profile) << size;
  }
  EXPECT_TRUE(splitIccChunks({}).empty());
  EXPECT_TRUE(splitIccChunks(counting(255 * kIccChunkBytes + 1)).empty()) << "256 segments";
}

} // namespace
} // namespace lantavue::test
