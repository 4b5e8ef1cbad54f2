#include "core/picture/colour/display_transform.h"

#include "core/picture/colour/lcms_profile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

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

// Light is looked up by the bits of its float: its octave (exponent) and the top bits of its
// mantissa, so that every octave down to the darkest a value can stand for gets as many table
// entries as the brightest, where a gamma curve is steepest. No square root or logarithm per
// pixel, and the look-up vectorises.
constexpr int kOctaves = 24;       // light from 2^-24 to 1; below that every curve gives 0
constexpr int kStepsPerOctave = 9; // bits: 512 steps, each 0.2 % of its light
constexpr int kLightEntries = kOctaves << kStepsPerOctave;
constexpr std::uint32_t kDarkestBits = (127u - kOctaves) << 23; // the float 2^-kOctaves

// The table entry of a light: clamped to 0..1, and 1 itself the last entry.
inline int lightEntry(float light) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::clamp(light, 0.0f, 1.0f));
  return static_cast<int>((std::max(bits, kDarkestBits) - kDarkestBits) >> (23 - kStepsPerOctave));
}

// The light in the middle of an entry's range.
inline float lightOfEntry(int entry) {
  if (entry == 0)
    return 0.0f;
  if (entry >= kLightEntries)
    return 1.0f;
  return std::bit_cast<float>(kDarkestBits +
                              (static_cast<std::uint32_t>(entry) << (23 - kStepsPerOctave)) +
                              (1u << (22 - kStepsPerOctave)));
}

using Matrix = std::array<double, 9>;

std::optional<Matrix> inverse(const Matrix& m) {
  const double a = m[4] * m[8] - m[5] * m[7];
  const double b = m[5] * m[6] - m[3] * m[8];
  const double c = m[3] * m[7] - m[4] * m[6];
  const double determinant = m[0] * a + m[1] * b + m[2] * c;
  if (std::fabs(determinant) < 1e-9)
    return std::nullopt;
  const double d = 1 / determinant;
  return Matrix{a * d, (m[2] * m[7] - m[1] * m[8]) * d, (m[1] * m[5] - m[2] * m[4]) * d,
                b * d, (m[0] * m[8] - m[2] * m[6]) * d, (m[2] * m[3] - m[0] * m[5]) * d,
                c * d, (m[1] * m[6] - m[0] * m[7]) * d, (m[0] * m[4] - m[1] * m[3]) * d};
}

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        m[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return m;
}

// A matrix-and-curves profile's colorants (in the connection space, D50) as the columns of the
// matrix from linear R, G, B to XYZ, and its three curves.
struct MatrixAndCurves {
  Matrix toXyz;
  const cmsToneCurve* curves[3];
};

std::optional<MatrixAndCurves> matrixAndCurves(cmsHPROFILE profile) {
  if (!cmsIsMatrixShaper(profile) || cmsGetColorSpace(profile) != cmsSigRgbData)
    return std::nullopt;
  // A profile that also has tables is converted through them, as lcms2 prefers them.
  for (const cmsTagSignature table : {cmsSigAToB0Tag, cmsSigBToA0Tag, cmsSigAToB1Tag,
                                      cmsSigBToA1Tag, cmsSigDToB0Tag, cmsSigBToD0Tag})
    if (cmsIsTag(profile, table))
      return std::nullopt;
  const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                        cmsSigBlueColorantTag};
  const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  MatrixAndCurves result{};
  for (int c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
    result.curves[c] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[c]));
    if (xyz == nullptr || result.curves[c] == nullptr)
      return std::nullopt;
    result.toXyz[c] = xyz->X;
    result.toXyz[3 + c] = xyz->Y;
    result.toXyz[6 + c] = xyz->Z;
  }
  return result;
}

} // namespace

struct DisplayTransform::Shaper {
  float light[3][256];                      // each channel's value as light, 0 to 1
  float matrix[9];                          // picture light to screen light
  std::uint8_t value[3][kLightEntries + 1]; // screen light, by lightEntry, as a value
};

namespace {

std::unique_ptr<const DisplayTransform::Shaper> makeShaper(cmsHPROFILE from, cmsHPROFILE to) {
  const std::optional<MatrixAndCurves> in = matrixAndCurves(from);
  const std::optional<MatrixAndCurves> out = matrixAndCurves(to);
  if (!in || !out)
    return nullptr;
  const std::optional<Matrix> fromXyz = inverse(out->toXyz);
  if (!fromXyz)
    return nullptr;
  auto shaper = std::make_unique<DisplayTransform::Shaper>();
  const Matrix m = product(*fromXyz, in->toXyz);
  for (int i = 0; i < 9; ++i)
    shaper->matrix[i] = static_cast<float>(m[i]);
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v)
      shaper->light[c][v] = cmsEvalToneCurveFloat(in->curves[c], static_cast<float>(v) / 255);
    cmsToneCurve* back = cmsReverseToneCurve(out->curves[c]);
    if (back == nullptr)
      return nullptr;
    for (int i = 0; i <= kLightEntries; ++i) {
      const float value = std::clamp(cmsEvalToneCurveFloat(back, lightOfEntry(i)), 0.0f, 1.0f);
      shaper->value[c][i] = static_cast<std::uint8_t>(std::lround(value * 255));
    }
    cmsFreeToneCurve(back);
  }
  return shaper;
}

} // namespace

namespace {

// Whether the tables give every colour of a grid through the cube, and every level of each
// channel, its own value back: an sRGB profile of a photograph's own on an sRGB screen.
bool leavesAsTheyAre(const DisplayTransform::Shaper& shaper);

} // namespace

DisplayTransform::DisplayTransform(std::unique_ptr<const Shaper> shaper)
    : shaper_(std::move(shaper)) {}

DisplayTransform::DisplayTransform(void* transform) : transform_(transform) {}

std::unique_ptr<const DisplayTransform> DisplayTransform::between(const ColourProfile* picture,
                                                                  const ColourProfile* screen) {
  if (isSrgb(picture) && isSrgb(screen))
    return nullptr;
  if (!isSrgb(picture) && !isSrgb(screen) && picture->icc() == screen->icc())
    return nullptr;
  const LcmsProfile from(open(picture));
  const LcmsProfile to(open(screen));
  if (from.profile == nullptr || to.profile == nullptr)
    return nullptr;
  if (std::unique_ptr<const Shaper> shaper = makeShaper(from.profile, to.profile)) {
    if (leavesAsTheyAre(*shaper))
      return nullptr;
    return std::unique_ptr<const DisplayTransform>(new DisplayTransform(std::move(shaper)));
  }
  if (sameColours(from.profile, to.profile))
    return nullptr;
  // A display image's word 0xXXRRGGBB is B, G, R, X in memory on a little-endian machine.
  constexpr cmsUInt32Number kFormat =
      std::endian::native == std::endian::little ? TYPE_BGRA_8 : TYPE_ARGB_8;
  cmsHTRANSFORM transform =
      cmsCreateTransform(from.profile, kFormat, to.profile, kFormat, INTENT_PERCEPTUAL,
                         cmsFLAGS_COPY_ALPHA | cmsFLAGS_NOCACHE | cmsFLAGS_HIGHRESPRECALC);
  if (transform == nullptr)
    return nullptr;
  return std::unique_ptr<const DisplayTransform>(new DisplayTransform(transform));
}

DisplayTransform::~DisplayTransform() {
  if (transform_ != nullptr)
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

namespace {

// Blocks of pixels in three passes (look up each channel's light, the matrix to the screen's
// light and its table entry, look up the values) so that the middle pass vectorises.
[[gnu::always_inline]] inline void convertBlocks(const DisplayTransform::Shaper& s,
                                                 std::uint32_t* pixels, std::size_t count) {
  const float* m = s.matrix;
  constexpr std::size_t kBlock = 64;
  float r[kBlock], g[kBlock], b[kBlock];
  int entry[3][kBlock];
  for (std::size_t start = 0; start < count; start += kBlock) {
    std::uint32_t* p = pixels + start;
    const std::size_t n = std::min(kBlock, count - start);
    for (std::size_t i = 0; i < n; ++i) {
      r[i] = s.light[0][p[i] >> 16 & 0xFF];
      g[i] = s.light[1][p[i] >> 8 & 0xFF];
      b[i] = s.light[2][p[i] & 0xFF];
    }
    for (std::size_t i = 0; i < n; ++i) {
      entry[0][i] = lightEntry(m[0] * r[i] + m[1] * g[i] + m[2] * b[i]);
      entry[1][i] = lightEntry(m[3] * r[i] + m[4] * g[i] + m[5] * b[i]);
      entry[2][i] = lightEntry(m[6] * r[i] + m[7] * g[i] + m[8] * b[i]);
    }
    for (std::size_t i = 0; i < n; ++i)
      p[i] = (p[i] & 0xFF000000u) | std::uint32_t{s.value[0][entry[0][i]]} << 16 |
             std::uint32_t{s.value[1][entry[1][i]]} << 8 | s.value[2][entry[2][i]];
  }
}

#if defined(__x86_64__)
// The same built for AVX2, whose gathers take the look-ups too: about three times as fast as one
// pixel after the other. Chosen at the call rather than by an ifunc, which runs before a
// sanitizer's runtime is ready.
[[gnu::target("avx2")]] void convertBlocksAvx2(const DisplayTransform::Shaper& s,
                                               std::uint32_t* pixels, std::size_t count) {
  convertBlocks(s, pixels, count);
}
#endif

} // namespace

void DisplayTransform::convertWith(const Shaper& s, std::uint32_t* pixels, std::size_t count) {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) {
    convertBlocksAvx2(s, pixels, count);
    return;
  }
#endif
  convertBlocks(s, pixels, count);
}

void DisplayTransform::convert(std::uint32_t* pixels, std::size_t count) const {
  if (shaper_ != nullptr) {
    convertWith(*shaper_, pixels, count);
    return;
  }
  constexpr std::size_t kMost = std::numeric_limits<cmsUInt32Number>::max();
  while (count > 0) {
    const std::size_t part = std::min(count, kMost);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), pixels, pixels,
                   static_cast<cmsUInt32Number>(part));
    pixels += part;
    count -= part;
  }
}

namespace {

bool leavesAsTheyAre(const DisplayTransform::Shaper& shaper) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t v = 0; v < 256; ++v)
    colours.insert(colours.end(), {v << 16, v << 8, v, v * 0x010101u});
  for (std::uint32_t r = 0; r < 256; r += 51)
    for (std::uint32_t g = 0; g < 256; g += 51)
      for (std::uint32_t b = 0; b < 256; b += 51)
        colours.push_back(r << 16 | g << 8 | b);
  std::vector<std::uint32_t> converted = colours;
  DisplayTransform::convertWith(shaper, converted.data(), converted.size());
  return converted == colours;
}

} // namespace

} // namespace lantavue
