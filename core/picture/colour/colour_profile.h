#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lantavue {

// The chromaticities of a PNG's cHRM chunk: the white point and the three primaries, as CIE x, y.
struct Chromaticities {
  double whiteX, whiteY, redX, redY, greenX, greenY, blueX, blueY;
};

// The colours a picture's values mean, as an ICC profile. Made once when the picture is read,
// never changed, and shared by every copy and turn of the picture. Only RGB profiles are kept:
// the display converts RGB pixels, and a grey or CMYK profile describes values the bitmap no
// longer holds. A picture without a profile is sRGB (a null profile wherever one is passed).
class ColourProfile {
public:
  // The profile these ICC bytes hold, or null when they hold none that colours can be converted
  // with (damaged, cut short, not RGB): the picture is then taken as sRGB, never refused.
  static std::shared_ptr<const ColourProfile> fromIcc(std::span<const std::uint8_t> bytes);
  // The profile a PNG's gAMA and cHRM chunks describe (`fileGamma` as gAMA stores it, 0.45455
  // for a picture encoded for a 2.2 display), or null when they describe no usable one.
  static std::shared_ptr<const ColourProfile> fromGammaAndChromaticities(double fileGamma,
                                                                         const Chromaticities& c);
  // sRGB named as such (a PNG's sRGB chunk) rather than by a profile of its own.
  static std::shared_ptr<const ColourProfile> srgb();

  // The profile's bytes as a file carries them; none for sRGB named as such.
  const std::vector<std::uint8_t>& icc() const { return icc_; }
  // Named sRGB: the PNG writer names it again with an sRGB chunk, the JPEG writer leaves it out,
  // as a JPEG without a profile is taken as sRGB.
  bool isNamedSrgb() const { return namedSrgb_; }

  ColourProfile(std::vector<std::uint8_t> icc, bool namedSrgb)
      : icc_(std::move(icc)), namedSrgb_(namedSrgb) {}

private:
  std::vector<std::uint8_t> icc_;
  bool namedSrgb_ = false;
};

using SharedColourProfile = std::shared_ptr<const ColourProfile>;

} // namespace lantavue
