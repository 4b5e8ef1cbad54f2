#include "core/picture/colour/display_transform.h"

#include "core/picture/colour/lcms_profile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace lantavue {

namespace {

bool isSrgb(const ColourProfile* profile) {
  return profile == nullptr || profile->isNamedSrgb();
}

cmsHPROFILE open(const ColourProfile* profile) {
  if (isSrgb(profile))
    return cmsCreate_sRGBProfile();
  return cmsOpenProfileFromMem(profile->icc().data(),
                               static_cast<cmsUInt32Number>(profile->icc().size()));
}

// Whether the two profiles give every colour the same value, to within half a step of 8 bits,
// over a grid through the whole cube: many photographs embed an sRGB profile of their own, and
// for them on an sRGB screen converting would only cost time.
bool sameColours(cmsHPROFILE from, cmsHPROFILE to) {
  cmsHTRANSFORM exact =
      cmsCreateTransform(from, TYPE_RGB_FLT, to, TYPE_RGB_FLT, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  if (exact == nullptr)
    return false;
  constexpr int kSteps = 6;
  float in[kSteps * kSteps * kSteps][3];
  float out[kSteps * kSteps * kSteps][3];
  int n = 0;
  for (int r = 0; r < kSteps; ++r)
    for (int g = 0; g < kSteps; ++g)
      for (int b = 0; b < kSteps; ++b, ++n) {
        in[n][0] = static_cast<float>(r) / (kSteps - 1);
        in[n][1] = static_cast<float>(g) / (kSteps - 1);
        in[n][2] = static_cast<float>(b) / (kSteps - 1);
      }
  cmsDoTransform(exact, in, out, static_cast<cmsUInt32Number>(n));
  cmsDeleteTransform(exact);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      // Out of the cube is clipped on the way to 8 bits.
      const float value = std::clamp(out[i][c], 0.0f, 1.0f);
      if (!(std::fabs(value - in[i][c]) < 0.5f / 255))
        return false;
    }
  return true;
}

} // namespace

std::unique_ptr<const DisplayTransform> DisplayTransform::between(const ColourProfile* picture,
                                                                  const ColourProfile* screen) {
  if (isSrgb(picture) && isSrgb(screen))
    return nullptr;
  if (!isSrgb(picture) && !isSrgb(screen) && picture->icc() == screen->icc())
    return nullptr;
  const LcmsProfile from(open(picture));
  const LcmsProfile to(open(screen));
  if (from.profile == nullptr || to.profile == nullptr || sameColours(from.profile, to.profile))
    return nullptr;
  // A display image's word 0xXXRRGGBB is B, G, R, X in memory on a little-endian machine.
  constexpr cmsUInt32Number kFormat =
      std::endian::native == std::endian::little ? TYPE_BGRA_8 : TYPE_ARGB_8;
  cmsHTRANSFORM transform =
      cmsCreateTransform(from.profile, kFormat, to.profile, kFormat, INTENT_PERCEPTUAL,
                         cmsFLAGS_COPY_ALPHA | cmsFLAGS_NOCACHE);
  if (transform == nullptr)
    return nullptr;
  return std::unique_ptr<const DisplayTransform>(new DisplayTransform(transform));
}

DisplayTransform::~DisplayTransform() {
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void DisplayTransform::convert(std::uint32_t* pixels, std::size_t count) const {
  constexpr std::size_t kMost = std::numeric_limits<cmsUInt32Number>::max();
  while (count > 0) {
    const std::size_t part = std::min(count, kMost);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), pixels, pixels,
                   static_cast<cmsUInt32Number>(part));
    pixels += part;
    count -= part;
  }
}

} // namespace lantavue
