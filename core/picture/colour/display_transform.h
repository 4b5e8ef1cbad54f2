#pragma once

#include "core/picture/colour/colour_profile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lantavue {

// Converts pixel values from a picture's colour space into a screen's, for the copy that is
// drawn; the picture itself keeps its own values.
class DisplayTransform {
public:
  // The conversion from `picture` to `screen` colours (null for either means sRGB), or null
  // when there is nothing to convert: the two are the same colours, as for the common picture
  // without a profile on a screen without one, or a profile that fails to convert.
  static std::unique_ptr<const DisplayTransform> between(const ColourProfile* picture,
                                                         const ColourProfile* screen);
  ~DisplayTransform();
  DisplayTransform(const DisplayTransform&) = delete;
  DisplayTransform& operator=(const DisplayTransform&) = delete;

  // Converts `count` pixels in place, each a 32-bit word 0xXXRRGGBB in the machine's byte
  // order; the X byte is kept. Safe to call from several threads at once.
  void convert(std::uint32_t* pixels, std::size_t count) const;

  // Tables for a conversion between two profiles of matrices and curves (most photographs'
  // and screens'): each value through its curve to light, the matrix, and back through the
  // screen's curve. Several times faster than lcms2's general 8-bit route.
  struct Shaper;
  static void convertWith(const Shaper& shaper, std::uint32_t* pixels, std::size_t count);

private:
  explicit DisplayTransform(std::unique_ptr<const Shaper> shaper);
  explicit DisplayTransform(void* transform);

  std::unique_ptr<const Shaper> shaper_;
  void* transform_ = nullptr; // lcms2's transform, for other profiles
};

} // namespace lantavue
