// The colour profile a JPEG or PNG file carries: read with the picture, kept by its copies and
// turns, and written again when it is saved; the pixel values stay the file's throughout.
#include "core/picture/codecs/jpeg_reader.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "core/picture/codecs/png_reader.h"
#include "core/picture/codecs/png_writer.h"
#include "core/picture/colour/colour_profile.h"
#include "core/show/rotation.h"
#include "support/jpeg_encoder.h"
#include "support/profile_readback.h"
#include "support/test_bitmaps.h"
#include "support/test_profiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace lantavue::test {
namespace {

std::vector<std::uint8_t> plainJpeg() {
  return encodeJpeg(16, 8, 3, [](JDIMENSION y, std::span<JSAMPLE> row) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<JSAMPLE>(i * 5 + y * 17);
  });
}

Bitmap smallPicture() {
  std::mt19937 random(3);
  return randomBitmap(13, 7, PixelFormat::Bgr24, random);
}

std::vector<std::uint8_t> plainPng() {
  return encodePng(smallPicture());
}

// A profile larger than two segments hold (three curves of 30,000 entries each), so that it
// takes three.
std::vector<std::uint8_t> largeProfile() {
  cmsToneCurve* curves[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<cmsUInt16Number> table(30000);
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = static_cast<cmsUInt16Number>(65535.0 * std::pow(i / 29999.0, 1.8 + 0.1 * c));
    curves[c] = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(table.size()),
                                             table.data());
  }
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
  cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
  for (cmsToneCurve* curve : curves)
    cmsFreeToneCurve(curve);
  return profileBytes(profile);
}

TEST(EmbeddedProfiles, AJpegProfileIsReadFromItsSegmentsInAnyOrder) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::span<const std::uint8_t> p(adobe);
  const std::vector<std::uint8_t> plain = plainJpeg();
  const Bitmap without = decodeJpeg(plain);
  EXPECT_FALSE(without.colourProfile());

  const std::size_t third = adobe.size() / 3;
  const Bitmap shuffled = decodeJpeg(withApp2Segments(
      plain, {iccChunk(2, 3, p.subspan(third, third)), iccChunk(3, 3, p.subspan(2 * third)),
              iccChunk(1, 3, p.first(third))}));
  ASSERT_TRUE(shuffled.colourProfile());
  EXPECT_EQ(shuffled.colourProfile()->icc(), adobe);
  EXPECT_EQ(toRgb888(shuffled), toRgb888(without)) << "the pixels stay the file's values";
}

// The first scan a progressive file hands out and the reduced decodes a step shows are in the
// picture's colours too.
TEST(EmbeddedProfiles, EveryWayOfReadingAJpegKeepsTheProfile) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::vector<std::uint8_t> file =
      withApp2Segments(encodeJpeg(64, 48, 3,
                                  [](JDIMENSION y, std::span<JSAMPLE> row) {
                                    for (std::size_t i = 0; i < row.size(); ++i)
                                      row[i] = static_cast<JSAMPLE>(i * 3 + y * 5);
                                  },
                                  {.progressive = true}),
                       {iccChunk(1, 1, adobe)});
  const auto hasAdobe = [&](const Bitmap& b) {
    return b.colourProfile() && b.colourProfile()->icc() == adobe;
  };
  MemorySource shown(file);
  bool firstHasIt = false;
  const Bitmap whole =
      decodeJpegShowingFirstScan(shown, [&](const Bitmap& first) { firstHasIt = hasAdobe(first); });
  EXPECT_TRUE(firstHasIt) << "the first scan";
  EXPECT_TRUE(hasAdobe(whole)) << "the whole picture";
  MemorySource reduced(file);
  EXPECT_TRUE(hasAdobe(decodeJpegReduced(reduced, 16, 12).bitmap)) << "reduced";
  MemorySource glimpse(file);
  EXPECT_TRUE(hasAdobe(decodeJpegFirstScanReduced(glimpse, 16, 12).bitmap)) << "a glimpse";
}

// A profile that cannot be trusted leaves the picture as readable as it was, taken as sRGB.
TEST(EmbeddedProfiles, AJpegProfileMissingAPartOrDamagedIsPassedOver) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::span<const std::uint8_t> p(adobe);
  std::vector<std::uint8_t> damaged = adobe;
  for (std::size_t i = 140; i < damaged.size(); ++i)
    damaged[i] = static_cast<std::uint8_t>(i * 13);
  const std::vector<std::uint8_t> plain = plainJpeg();
  const std::vector<std::uint8_t> values = toRgb888(decodeJpeg(plain));
  const struct {
    const char* what;
    std::vector<std::vector<std::uint8_t>> payloads;
  } cases[] = {
      {"a part missing", {iccChunk(1, 3, p.first(100)), iccChunk(3, 3, p.subspan(200))}},
      {"damaged", {iccChunk(1, 1, damaged)}},
      {"a grey profile on a colour picture", {iccChunk(1, 1, greyProfile())}},
      {"cut short", {iccChunk(1, 1, p.first(p.size() / 2))}},
  };
  for (const auto& c : cases) {
    Bitmap b;
    ASSERT_NO_THROW(b = decodeJpeg(withApp2Segments(plain, c.payloads))) << c.what;
    EXPECT_FALSE(b.colourProfile()) << c.what;
    EXPECT_EQ(toRgb888(b), values) << c.what;
  }
}

TEST(EmbeddedProfiles, APngNamesItsColoursByProfileBySrgbOrByGammaAndChromaticities) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::vector<std::uint8_t> plain = plainPng();
  const std::vector<std::uint8_t> values = toRgb888(decodePng(plain));
  const std::vector<std::uint8_t> srgbChunk = {0};
  const std::vector<std::uint8_t> gamma = pngFixed({1 / kAdobeGamma});
  const std::vector<std::uint8_t> chromaticities = pngFixed(
      {kAdobeWhite[0], kAdobeWhite[1], kAdobePrimaries[0][0], kAdobePrimaries[0][1],
       kAdobePrimaries[1][0], kAdobePrimaries[1][1], kAdobePrimaries[2][0], kAdobePrimaries[2][1]});

  EXPECT_FALSE(decodePng(plain).colourProfile());
  const Bitmap embedded = decodePng(withPngChunks(plain, {{"iCCP", iccpData(adobe)}}));
  ASSERT_TRUE(embedded.colourProfile());
  EXPECT_EQ(embedded.colourProfile()->icc(), adobe);
  EXPECT_EQ(toRgb888(embedded), values);

  const Bitmap named = decodePng(withPngChunks(plain, {{"sRGB", srgbChunk}}));
  ASSERT_TRUE(named.colourProfile());
  EXPECT_TRUE(named.colourProfile()->isNamedSrgb());

  const Bitmap described =
      decodePng(withPngChunks(plain, {{"gAMA", gamma}, {"cHRM", chromaticities}}));
  ASSERT_TRUE(described.colourProfile());
  EXPECT_FALSE(described.colourProfile()->isNamedSrgb());
  EXPECT_EQ(toRgb888(described), values);

  // A gamma alone, or chromaticities alone, say too little to convert by.
  EXPECT_FALSE(decodePng(withPngChunks(plain, {{"gAMA", gamma}})).colourProfile());
  EXPECT_FALSE(decodePng(withPngChunks(plain, {{"cHRM", chromaticities}})).colourProfile());
  // The embedded profile wins over what the other chunks say.
  const Bitmap both = decodePng(withPngChunks(
      plain, {{"gAMA", gamma}, {"cHRM", chromaticities}, {"iCCP", iccpData(srgbProfile())}}));
  ASSERT_TRUE(both.colourProfile());
  EXPECT_EQ(both.colourProfile()->icc(), srgbProfile());
}

TEST(EmbeddedProfiles, ADamagedPngProfileIsPassedOver) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::vector<std::uint8_t> plain = plainPng();
  const std::vector<std::uint8_t> values = toRgb888(decodePng(plain));
  std::vector<std::uint8_t> badDeflate = iccpData(adobe);
  for (std::size_t i = 8; i < badDeflate.size(); ++i)
    badDeflate[i] ^= 0x5A;
  std::vector<std::uint8_t> damaged = adobe;
  for (std::size_t i = 140; i < damaged.size(); ++i)
    damaged[i] = static_cast<std::uint8_t>(i * 13);
  const struct {
    const char* what;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {"its deflate stream damaged", badDeflate},
      {"the profile's tags damaged", iccpData(damaged)},
      {"the profile cut short", iccpData(std::span(adobe).first(100))},
  };
  for (const auto& c : cases) {
    Bitmap b;
    ASSERT_NO_THROW(b = decodePng(withPngChunks(plain, {{"iCCP", c.data}}))) << c.what;
    EXPECT_FALSE(b.colourProfile()) << c.what;
    EXPECT_EQ(toRgb888(b), values) << c.what;
  }
}

TEST(EmbeddedProfiles, CopiesAndTurnsKeepTheProfile) {
  Bitmap b = smallPicture();
  b.setColourProfile(ColourProfile::fromIcc(adobeRgbProfile()));
  const ColourProfile* profile = b.colourProfile().get();
  ASSERT_NE(profile, nullptr);
  const Bitmap copy = b;
  EXPECT_EQ(copy.colourProfile().get(), profile);
  for (const std::int32_t degrees : {90, -90, 180, 30})
    EXPECT_EQ(rotateByDegrees(b, degrees).colourProfile().get(), profile) << degrees;
  const Bitmap moved = std::move(b);
  EXPECT_EQ(moved.colourProfile().get(), profile);
}

TEST(EmbeddedProfiles, TheWritersCarryTheProfileIntoTheFile) {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  const std::vector<std::uint8_t> large = largeProfile();
  ASSERT_GT(large.size(), 2 * 65519u);
  for (const std::vector<std::uint8_t>* icc : {&adobe, &large}) {
    Bitmap b = smallPicture();
    b.setColourProfile(ColourProfile::fromIcc(*icc));
    ASSERT_TRUE(b.colourProfile());
    const std::vector<std::uint8_t> jpeg = encodeJpeg(b);
    EXPECT_EQ(libjpegProfile(jpeg), *icc) << icc->size() << " bytes";
    EXPECT_EQ(decodeJpeg(jpeg).colourProfile()->icc(), *icc);
    const std::vector<std::uint8_t> png = encodePng(b);
    const PngColours colours = libpngColours(png);
    EXPECT_EQ(colours.icc, *icc) << icc->size() << " bytes";
    EXPECT_FALSE(colours.srgb);
    EXPECT_EQ(decodePng(png).colourProfile()->icc(), *icc);
    EXPECT_EQ(toRgb888(decodePng(png)), toRgb888(b));
  }
}

TEST(EmbeddedProfiles, WithoutAProfileOrNamedSrgbTheFilesSayNoMore) {
  Bitmap b = smallPicture();
  EXPECT_TRUE(libjpegProfile(encodeJpeg(b)).empty());
  EXPECT_TRUE(libpngColours(encodePng(b)).icc.empty());
  EXPECT_FALSE(libpngColours(encodePng(b)).srgb);

  b.setColourProfile(ColourProfile::srgb());
  EXPECT_TRUE(libjpegProfile(encodeJpeg(b)).empty()) << "a JPEG without one is sRGB";
  const PngColours colours = libpngColours(encodePng(b));
  EXPECT_TRUE(colours.icc.empty());
  EXPECT_TRUE(colours.srgb);
  EXPECT_TRUE(decodePng(encodePng(b)).colourProfile()->isNamedSrgb());
}

} // namespace
} // namespace lantavue::test
