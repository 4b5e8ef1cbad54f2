#include "core/picture/colour/colour_profile.h"
#include "core/picture/colour/display_transform.h"
#include "support/test_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

namespace lantavue::test {
namespace {

std::uint32_t word(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Each channel within `tolerance` of the expected one, the top byte kept.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(actual >> shift & 255) - int(expected >> shift & 255)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
  if ((actual >> 24) != (expected >> 24))
    return ::testing::AssertionFailure() << "top byte " << std::hex << actual;
  return ::testing::AssertionSuccess();
}

std::uint32_t converted(const DisplayTransform& t, std::uint32_t pixel) {
  t.convert(&pixel, 1);
  return pixel;
}

// Adobe RGB's primaries lie outside sRGB's red and green, so its pure red and green are sRGB's
// own, clipped; sRGB red stored in Adobe RGB (219, 0, 0) and sRGB green (144, 255, 60) come back
// as they were. The figures are worked out from the two colour spaces' matrices and curves.
TEST(DisplayTransform, AdobeRgbValuesAreShownAsTheirSrgbColours) {
  const SharedColourProfile adobe = ColourProfile::fromIcc(adobeRgbProfile());
  ASSERT_TRUE(adobe);
  const std::unique_ptr<const DisplayTransform> toSrgb =
      DisplayTransform::between(adobe.get(), nullptr);
  ASSERT_TRUE(toSrgb);
  EXPECT_TRUE(near(converted(*toSrgb, word(255, 0, 0)), word(255, 0, 0)));
  EXPECT_TRUE(near(converted(*toSrgb, word(0, 255, 0)), word(0, 255, 0)));
  EXPECT_TRUE(near(converted(*toSrgb, word(219, 0, 0)), word(255, 0, 0), 2));
  EXPECT_TRUE(near(converted(*toSrgb, word(144, 255, 60)), word(0, 255, 0), 2));
  EXPECT_TRUE(near(converted(*toSrgb, word(255, 255, 255)), word(255, 255, 255)));
  EXPECT_TRUE(near(converted(*toSrgb, word(0, 0, 0)), word(0, 0, 0)));

  // And on an Adobe RGB screen a picture without a profile (sRGB) the other way.
  const std::unique_ptr<const DisplayTransform> fromSrgb =
      DisplayTransform::between(nullptr, adobe.get());
  ASSERT_TRUE(fromSrgb);
  EXPECT_TRUE(near(converted(*fromSrgb, word(255, 0, 0)), word(219, 0, 0), 2));
  EXPECT_TRUE(near(converted(*fromSrgb, 0x00000000u | word(0, 255, 0)), word(144, 255, 60), 2));
}

TEST(DisplayTransform, ManyPixelsAreConvertedEachOnItsOwnWithTheTopByteKept) {
  const SharedColourProfile adobe = ColourProfile::fromIcc(adobeRgbProfile());
  const std::unique_ptr<const DisplayTransform> t = DisplayTransform::between(adobe.get(), nullptr);
  ASSERT_TRUE(t);
  std::vector<std::uint32_t> pixels(1000);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        (i % 2 ? word(255, 0, 0) : word(255, 255, 255)) & (i % 3 ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  t->convert(pixels.data(), pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t expected =
        (i % 2 ? word(255, 0, 0) : word(255, 255, 255)) & (i % 3 ? 0xFFFFFFFFu : 0x7FFFFFFFu);
    ASSERT_TRUE(near(pixels[i], expected)) << i;
  }
}

// Nothing to convert: the common picture costs nothing on an sRGB screen, also when it embeds an
// sRGB profile of its own or names sRGB, and a picture shown on a screen of its own profile.
TEST(DisplayTransform, TheSameColoursOnBothSidesNeedNoConversion) {
  const SharedColourProfile adobe = ColourProfile::fromIcc(adobeRgbProfile());
  const SharedColourProfile adobeAgain = ColourProfile::fromIcc(adobeRgbProfile());
  const SharedColourProfile embeddedSrgb = ColourProfile::fromIcc(srgbProfile());
  ASSERT_TRUE(embeddedSrgb);
  EXPECT_FALSE(embeddedSrgb->isNamedSrgb());
  EXPECT_FALSE(DisplayTransform::between(nullptr, nullptr));
  EXPECT_FALSE(DisplayTransform::between(ColourProfile::srgb().get(), nullptr));
  EXPECT_FALSE(DisplayTransform::between(embeddedSrgb.get(), nullptr));
  EXPECT_FALSE(DisplayTransform::between(nullptr, embeddedSrgb.get()));
  EXPECT_FALSE(DisplayTransform::between(adobe.get(), adobeAgain.get()));
  EXPECT_TRUE(DisplayTransform::between(adobe.get(), embeddedSrgb.get()));
}

// Whatever route a conversion takes, every colour comes out as lcms2 gives it: the tables of its
// own for matrices and curves as lcms2's exact conversion in floating point, rounded (the
// corners and edges of the cube, where clipping starts, and values throughout); profiles of
// tables through lcms2's own 8-bit route, in the display image's byte order.
TEST(DisplayTransform, EveryRouteGivesTheExactConversionsColours) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  std::vector<std::uint8_t> gamma18;
  {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const cmsCIExyYTRIPLE primaries{{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}};
    gamma18 = profileBytes(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
    cmsFreeToneCurve(curve);
  }
  const std::vector<std::uint8_t> srgb = srgbProfile();
  const std::vector<std::uint8_t> matrixAndTables = adobeMatrixWithSrgbTables();
  const struct {
    const char* what;
    const std::vector<std::uint8_t>* picture;
    const std::vector<std::uint8_t>* screen;
    int tolerance;
  } cases[] = {
      {"Adobe RGB on sRGB", &adobe, nullptr, 1},
      {"sRGB on Adobe RGB", nullptr, &adobe, 2},
      {"a wide gamut of gamma 1.8 on sRGB", &gamma18, nullptr, 1},
      {"sRGB on a wide gamut of gamma 1.8", nullptr, &gamma18, 1},
      // lcms2's own 8-bit route, compared with itself on R, G, B bytes.
      {"Adobe RGB on a screen profile of tables", &adobe, nullptr, 0},
      {"a matrix profile with tables of its own, on Adobe RGB", &matrixAndTables, &adobe, 0},
  };
  const std::vector<std::uint8_t> tables = adobeRgbTableProfile();
  std::vector<std::uint32_t> colours;
  const int levels[] = {0, 1, 2, 5, 17, 60, 128, 200, 219, 250, 254, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels)
        colours.push_back(word(r, g, b));
  std::mt19937 random(5);
  for (int i = 0; i < 5000; ++i)
    colours.push_back(0xFF000000u | (random() & 0xFFFFFFu));
  for (const auto& c : cases) {
    const bool onTables = std::string_view(c.what).find("tables") != std::string_view::npos;
    const bool tableScreen = onTables && c.screen == nullptr;
    const SharedColourProfile picture = c.picture ? ColourProfile::fromIcc(*c.picture) : nullptr;
    const SharedColourProfile screen =
        tableScreen ? ColourProfile::fromIcc(tables)
                    : (c.screen ? ColourProfile::fromIcc(*c.screen) : nullptr);
    ASSERT_TRUE(c.picture == nullptr || picture != nullptr) << c.what;
    ASSERT_TRUE((c.screen == nullptr && !tableScreen) || screen != nullptr) << c.what;
    const std::unique_ptr<const DisplayTransform> t =
        DisplayTransform::between(picture.get(), screen.get());
    ASSERT_TRUE(t) << c.what;
    const std::vector<std::uint8_t>& fromBytes = picture ? picture->icc() : srgb;
    const std::vector<std::uint8_t>& toBytes = screen ? screen->icc() : srgb;
    cmsHPROFILE from =
        cmsOpenProfileFromMem(fromBytes.data(), static_cast<cmsUInt32Number>(fromBytes.size()));
    cmsHPROFILE to =
        cmsOpenProfileFromMem(toBytes.data(), static_cast<cmsUInt32Number>(toBytes.size()));
    cmsHTRANSFORM exact = cmsCreateTransform(from, TYPE_RGB_DBL, to, TYPE_RGB_DBL,
                                             INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    cmsHTRANSFORM bytes = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_PERCEPTUAL,
                                             cmsFLAGS_NOCACHE | cmsFLAGS_HIGHRESPRECALC);
    ASSERT_NE(exact, nullptr);
    ASSERT_NE(bytes, nullptr);
    std::vector<std::uint32_t> converted = colours;
    t->convert(converted.data(), converted.size());
    int wrong = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      double in[3] = {(colours[i] >> 16 & 255) / 255.0, (colours[i] >> 8 & 255) / 255.0,
                      (colours[i] & 255) / 255.0};
      double out[3];
      cmsDoTransform(exact, in, out, 1);
      std::uint32_t expected = 0xFF000000u;
      for (int k = 0; k < 3; ++k)
        expected |= static_cast<std::uint32_t>(std::lround(std::clamp(out[k], 0.0, 1.0) * 255))
                    << (16 - 8 * k);
      if (onTables) {
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(colours[i] >> 16),
                                     static_cast<std::uint8_t>(colours[i] >> 8),
                                     static_cast<std::uint8_t>(colours[i])};
        std::uint8_t result[3];
        cmsDoTransform(bytes, rgb, result, 1);
        expected = word(result[0], result[1], result[2]);
      }
      if (!near(converted[i], expected, c.tolerance) && ++wrong <= 5)
        ADD_FAILURE() << c.what << ": " << std::hex << colours[i] << " became " << converted[i]
                      << ", not " << expected;
    }
    EXPECT_EQ(wrong, 0) << c.what;
    cmsDeleteTransform(exact);
    cmsDeleteTransform(bytes);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
  }
}

TEST(ColourProfile, BytesThatMakeNoUsableRgbProfileGiveNone) {
  const std::vector<std::uint8_t> good = adobeRgbProfile();
  ASSERT_TRUE(ColourProfile::fromIcc(good));
  EXPECT_EQ(ColourProfile::fromIcc(good)->icc(), good);

  std::vector<std::uint8_t> scrambledTags = good;
  // Past the 128-byte header and the tag table: the tags' own data.
  for (std::size_t i = 300; i < scrambledTags.size(); ++i)
    scrambledTags[i] = static_cast<std::uint8_t>(i * 37);
  const std::vector<std::uint8_t> noise(3000, 0xA5);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut short", {good.begin(), good.begin() + 200}},
      {"the tags' data scrambled", scrambledTags},
      {"no profile at all", noise},
      {"a grey profile", greyProfile()},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(ColourProfile::fromIcc(c.bytes)) << c.what;
}

// gAMA and cHRM of Adobe RGB's values describe the colours the Adobe RGB profile does.
TEST(ColourProfile, GammaAndChromaticitiesMakeTheProfileTheyDescribe) {
  const SharedColourProfile made = ColourProfile::fromGammaAndChromaticities(
      1 / kAdobeGamma,
      {kAdobeWhite[0], kAdobeWhite[1], kAdobePrimaries[0][0], kAdobePrimaries[0][1],
       kAdobePrimaries[1][0], kAdobePrimaries[1][1], kAdobePrimaries[2][0], kAdobePrimaries[2][1]});
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->icc().empty());
  const std::unique_ptr<const DisplayTransform> t = DisplayTransform::between(made.get(), nullptr);
  ASSERT_TRUE(t);
  EXPECT_TRUE(near(converted(*t, word(219, 0, 0)), word(255, 0, 0), 2));
  EXPECT_TRUE(near(converted(*t, word(144, 255, 60)), word(0, 255, 0), 2));
  const SharedColourProfile adobe = ColourProfile::fromIcc(adobeRgbProfile());
  EXPECT_FALSE(DisplayTransform::between(made.get(), adobe.get())) << "the same colours";

  EXPECT_FALSE(ColourProfile::fromGammaAndChromaticities(
      0, {0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}));
  EXPECT_FALSE(ColourProfile::fromGammaAndChromaticities(
      0.45455, {0.3127, 0, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}));
  EXPECT_FALSE(ColourProfile::fromGammaAndChromaticities(
      0.45455, {0.3127, 0.329, 0.64, 0.33, 0.64, 0.33, 0.64, 0.33}))
      << "three primaries on one point span no colours";
}

} // namespace
} // namespace lantavue::test
