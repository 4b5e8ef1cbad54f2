#pragma once

#include "core/picture/pixel_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lantavue {

class ColourProfile;

// The pixel layouts a shown picture can have. They follow the DIB conventions:
// 16-bit pixels are little-endian words, 24-bit pixels are B, G, R bytes and
// 32-bit pixels are B, G, R, X bytes; indexed pixels pack from the high bit down.
enum class PixelFormat : std::uint8_t {
  Indexed1,
  Indexed4,
  Indexed8,
  Rgb555,
  Rgb565,
  Bgr24,
  Bgrx32
};

int bitsPerPixel(PixelFormat format);
bool isIndexed(PixelFormat format);

// A palette colour: 0x00RRGGBB.
using PaletteColour = std::uint32_t;

constexpr PaletteColour paletteColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (PaletteColour{r} << 16) | (PaletteColour{g} << 8) | PaletteColour{b};
}

// Pictures larger than this are refused before any pixel memory is taken, so a
// header that claims an absurd size cannot exhaust the machine.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// One picture in memory: rows top to bottom, each row padded to a multiple of
// four bytes (the DIB layout), and a palette for the indexed formats.
class Bitmap {
public:
  Bitmap() = default;
  // Pixels start undefined; callers that need black use fillZero(). Large pixel memory comes
  // from `memory` first, when given. Throws LantavueError for negative sizes or sizes past
  // kMaxPixels.
  Bitmap(std::int32_t width, std::int32_t height, PixelFormat format,
         PixelMemorySource* memory = nullptr);
  // Every byte zero (black, or palette index 0), at no cost up front: a large bitmap's pages
  // are only taken when first written. Readers use it where the file may leave pixels unset.
  static Bitmap zeroed(std::int32_t width, std::int32_t height, PixelFormat format);

  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  // Throws LantavueError ("Picture is too large") unless width x height is a size a
  // Bitmap may take; readers call it before they allocate anything.
  static void checkSize(std::int64_t width, std::int64_t height);
  static std::size_t strideFor(std::int32_t width, PixelFormat format);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  PixelFormat format() const { return format_; }
  int bitsPerPixel() const { return lantavue::bitsPerPixel(format_); }
  bool isEmpty() const { return width_ == 0 || height_ == 0; }

  std::size_t stride() const { return stride_; }
  std::size_t byteCount() const { return stride_ * static_cast<std::size_t>(height_); }
  std::uint8_t* data() { return pixels_.get(); }
  const std::uint8_t* data() const { return pixels_.get(); }
  std::uint8_t* row(std::int32_t y) {
    return pixels_.get() + stride_ * static_cast<std::size_t>(y);
  }
  const std::uint8_t* row(std::int32_t y) const {
    return pixels_.get() + stride_ * static_cast<std::size_t>(y);
  }
  void fillZero();
  // Gives up the pixel memory (byteCount() bytes, for reuse) and leaves the bitmap empty.
  PixelMemory takePixels();

  std::vector<PaletteColour>& palette() { return palette_; }
  const std::vector<PaletteColour>& palette() const { return palette_; }

  // The colours the pixel values mean: the profile the file carried, null for sRGB (a file
  // without one). Shared and never changed, so copies and turns keep it at no cost; the values
  // themselves stay the file's.
  const std::shared_ptr<const ColourProfile>& colourProfile() const { return profile_; }
  void setColourProfile(std::shared_ptr<const ColourProfile> profile) {
    profile_ = std::move(profile);
  }

  // The colour of one pixel as 0x00RRGGBB, palette resolved (an index past the
  // palette's end reads as black). Meant for tests and tools, not for loops over
  // large pictures.
  PaletteColour pixelColour(std::int32_t x, std::int32_t y) const;

private:
  enum class Fill { Undefined, Zero };
  Bitmap(std::int32_t width, std::int32_t height, PixelFormat format, Fill fill,
         PixelMemorySource* memory);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  PixelFormat format_ = PixelFormat::Bgr24;
  std::size_t stride_ = 0;
  PixelMemory pixels_;
  std::vector<PaletteColour> palette_;
  std::shared_ptr<const ColourProfile> profile_;
};

// The picture's pixels as 8-bit R, G, B bytes, rows top to bottom, no padding.
std::vector<std::uint8_t> toRgb888(const Bitmap& bitmap);
// One row of it: width x 3 bytes to `out`, so a large picture can be walked row by row.
void toRgb888Row(const Bitmap& bitmap, std::int32_t y, std::uint8_t* out);

} // namespace lantavue
