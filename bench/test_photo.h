#pragma once

#include <cstdint>
#include <vector>

namespace lantavue::bench {

// The 6000 x 4000 colour JPEG the decoding and showing benchmarks read: gradients with a little
// noise on top, so every block has detail to code, as in a photograph (quality 90, made with
// libjpeg once, on first use).
constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
const std::vector<std::uint8_t>& testPhotoJpeg();

} // namespace lantavue::bench
