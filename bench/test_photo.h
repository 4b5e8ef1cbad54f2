#pragma once

#include <cstdint>
#include <vector>

namespace lantavue::bench {

// The 6000 x 4000 colour picture the decoding and showing benchmarks read: gradients with a
// little noise on top, so every block has detail to code, as in a photograph. Each file is made
// once, on first use.
constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
// JPEG, quality 90, made with libjpeg.
const std::vector<std::uint8_t>& testPhotoJpeg();
// PNG as a camera or an editor saves it: 8-bit RGB, not interlaced, zlib's default level and
// libpng's adaptive filter choice per row, made with libpng.
const std::vector<std::uint8_t>& testPhotoPng();

} // namespace lantavue::bench
