#include "core/picture/colour/icc_chunks.h"

#include <algorithm>
#include <cstring>

namespace lantavue {

namespace {

constexpr std::uint8_t kIccTag[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr std::size_t kHeaderBytes = sizeof kIccTag + 2;

bool isIccChunk(std::span<const std::uint8_t> payload) {
  return payload.size() >= kHeaderBytes &&
         std::memcmp(payload.data(), kIccTag, sizeof kIccTag) == 0;
}

} // namespace

std::optional<std::vector<std::uint8_t>>
joinIccChunks(std::span<const std::span<const std::uint8_t>> app2Payloads) {
  // At most 255 parts, each found at most once.
  std::span<const std::uint8_t> parts[256];
  bool seen[256] = {};
  unsigned count = 0;
  for (const std::span<const std::uint8_t>& payload : app2Payloads) {
    if (!isIccChunk(payload))
      continue;
    const unsigned number = payload[sizeof kIccTag];
    const unsigned total = payload[sizeof kIccTag + 1];
    if (total == 0 || (count != 0 && total != count) || number == 0 || number > total ||
        seen[number])
      return std::nullopt;
    count = total;
    seen[number] = true;
    parts[number] = payload.subspan(kHeaderBytes);
  }
  if (count == 0)
    return std::nullopt;
  std::size_t size = 0;
  for (unsigned n = 1; n <= count; ++n) {
    if (!seen[n])
      return std::nullopt;
    size += parts[n].size();
  }
  std::vector<std::uint8_t> profile;
  profile.reserve(size);
  for (unsigned n = 1; n <= count; ++n)
    profile.insert(profile.end(), parts[n].begin(), parts[n].end());
  return profile;
}

std::vector<std::vector<std::uint8_t>> splitIccChunks(std::span<const std::uint8_t> profile) {
  const std::size_t count = (profile.size() + kIccChunkBytes - 1) / kIccChunkBytes;
  if (count == 0 || count > 255)
    return {};
  std::vector<std::vector<std::uint8_t>> chunks(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> part = profile.subspan(
        i * kIccChunkBytes, std::min(kIccChunkBytes, profile.size() - i * kIccChunkBytes));
    std::vector<std::uint8_t>& chunk = chunks[i];
    chunk.assign(std::begin(kIccTag), std::end(kIccTag));
    chunk.push_back(static_cast<std::uint8_t>(i + 1));
    chunk.push_back(static_cast<std::uint8_t>(count));
    chunk.insert(chunk.end(), part.begin(), part.end());
  }
  return chunks;
}

} // namespace lantavue
