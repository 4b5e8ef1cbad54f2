#include "core/picture/colour/colour_profile.h"
#include "core/picture/colour/display_transform.h"
#include "support/test_profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
