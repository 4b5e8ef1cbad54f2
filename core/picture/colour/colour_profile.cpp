#include "core/picture/colour/colour_profile.h"

#include "core/picture/colour/lcms_profile.h"

namespace lantavue {

namespace {

// An RGB profile of a device or a colour space whose colours lcms2 can take to sRGB: the tags
// that conversion needs are there and readable. Links and abstract profiles describe no
// picture's colours.
bool convertsRgb(cmsHPROFILE profile) {
  if (profile == nullptr || cmsGetColorSpace(profile) != cmsSigRgbData)
    return false;
  const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
  if (kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass)
    return false;
  // Unoptimised: only whether the conversion can be built is asked, not its tables.
  const LcmsProfile srgb(cmsCreate_sRGBProfile());
  cmsHTRANSFORM transform =
      cmsCreateTransform(profile, TYPE_RGB_DBL, srgb.profile, TYPE_RGB_DBL, INTENT_PERCEPTUAL,
                         cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
  if (transform == nullptr)
    return false;
  cmsDeleteTransform(transform);
  return true;
}

std::vector<std::uint8_t> savedBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
    return {};
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
    return {};
  bytes.resize(size);
  return bytes;
}

bool inUnitRange(double v) {
  return v >= 0 && v <= 1;
}

} // namespace

std::shared_ptr<const ColourProfile> ColourProfile::fromIcc(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return nullptr;
  const LcmsProfile profile(
      cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
  if (!convertsRgb(profile.profile))
    return nullptr;
  return std::make_shared<const ColourProfile>(
      std::vector<std::uint8_t>(bytes.begin(), bytes.end()), false);
}

std::shared_ptr<const ColourProfile>
ColourProfile::fromGammaAndChromaticities(double fileGamma, const Chromaticities& c) {
  // A chromaticity lies within the unit square, and y = 0 has no colour (X and Z divide by y).
  for (const double y : {c.whiteY, c.redY, c.greenY, c.blueY})
    if (!(y > 0 && y <= 1))
      return nullptr;
  for (const double x : {c.whiteX, c.redX, c.greenX, c.blueX})
    if (!inUnitRange(x))
      return nullptr;
  if (!(fileGamma > 0.01 && fileGamma < 100))
    return nullptr;
  const cmsCIExyY white{c.whiteX, c.whiteY, 1.0};
  const cmsCIExyYTRIPLE primaries{
      {c.redX, c.redY, 1.0}, {c.greenX, c.greenY, 1.0}, {c.blueX, c.blueY, 1.0}};
  // gAMA holds the exponent that encoded the values; the display undoes it.
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.0 / fileGamma);
  if (curve == nullptr)
    return nullptr;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const LcmsProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsFreeToneCurve(curve);
  if (profile.profile == nullptr)
    return nullptr;
  return fromIcc(savedBytes(profile.profile));
}

std::shared_ptr<const ColourProfile> ColourProfile::srgb() {
  return std::make_shared<const ColourProfile>(std::vector<std::uint8_t>(), true);
}

} // namespace lantavue
