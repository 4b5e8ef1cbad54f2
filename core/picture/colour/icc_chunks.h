#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lantavue {

// A JPEG file carries its ICC profile in APP2 segments, each starting "ICC_PROFILE\0", its
// sequence number (from 1) and the number of segments, then its part of the profile.

// The profile put together from the payloads of a file's APP2 segments, in sequence order
// whatever their order in the file; segments of other kinds are passed over. Nothing when there
// is no ICC segment, or the set is not whole and consistent (a number missing or twice, counts
// that differ, a number past the count): such a profile cannot be trusted as the file's.
std::optional<std::vector<std::uint8_t>>
joinIccChunks(std::span<const std::span<const std::uint8_t>> app2Payloads);

// The payloads of the APP2 segments that carry `profile`, in order, each within a segment's
// limit. Empty for an empty profile or one too large for 255 segments.
std::vector<std::vector<std::uint8_t>> splitIccChunks(std::span<const std::uint8_t> profile);

// The most profile bytes one segment holds: a segment's 65533 bytes less the 14 of its header.
inline constexpr std::size_t kIccChunkBytes = 65533 - 14;

} // namespace lantavue
