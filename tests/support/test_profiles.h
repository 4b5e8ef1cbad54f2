#pragma once

// Colour profiles made with lcms2 for the colour tests (no downloaded files), and the chunks
// that embed a profile in a JPEG or PNG file's bytes. Header-only and free of Qt; the target
// that includes it links lcms2 and zlib.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <lcms2.h>
#include <zlib.h>

namespace lantavue::test {

inline std::vector<std::uint8_t> profileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Adobe RGB (1998)'s white point and primaries.
inline constexpr double kAdobeWhite[2] = {0.3127, 0.3290};
inline constexpr double kAdobePrimaries[3][2] = {{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}};
inline constexpr double kAdobeGamma = 563.0 / 256;

// A matrix-and-curves profile of Adobe RGB (1998), as cameras and editors embed.
inline std::vector<std::uint8_t> adobeRgbProfile() {
  const cmsCIExyY white{kAdobeWhite[0], kAdobeWhite[1], 1.0};
  const cmsCIExyYTRIPLE primaries{{kAdobePrimaries[0][0], kAdobePrimaries[0][1], 1.0},
                                  {kAdobePrimaries[1][0], kAdobePrimaries[1][1], 1.0},
                                  {kAdobePrimaries[2][0], kAdobePrimaries[2][1], 1.0}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, kAdobeGamma);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  return profileBytes(profile);
}

inline std::vector<std::uint8_t> srgbProfile() {
  return profileBytes(cmsCreate_sRGBProfile());
}

inline std::vector<std::uint8_t> greyProfile() {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  return profileBytes(profile);
}

// The picture file with APP2 segments of `payloads` right after its start (SOI).
inline std::vector<std::uint8_t>
withApp2Segments(std::vector<std::uint8_t> jpeg,
                 const std::vector<std::vector<std::uint8_t>>& payloads) {
  std::vector<std::uint8_t> segments;
  for (const std::vector<std::uint8_t>& p : payloads) {
    const std::size_t length = p.size() + 2;
    segments.insert(segments.end(), {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8),
                                     static_cast<std::uint8_t>(length)});
    segments.insert(segments.end(), p.begin(), p.end());
  }
  jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
  return jpeg;
}

// One APP2 payload of an ICC profile: its header and `part`.
inline std::vector<std::uint8_t> iccChunk(int number, int count,
                                          std::span<const std::uint8_t> part) {
  std::vector<std::uint8_t> chunk = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
  chunk.push_back(static_cast<std::uint8_t>(number));
  chunk.push_back(static_cast<std::uint8_t>(count));
  chunk.insert(chunk.end(), part.begin(), part.end());
  return chunk;
}

inline void appendWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The PNG file with chunks inserted right after its header chunk (IHDR), each a type and its
// data, checksummed.
inline std::vector<std::uint8_t>
withPngChunks(std::vector<std::uint8_t> png,
              const std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>>& chunks) {
  std::vector<std::uint8_t> inserted;
  for (const auto& [type, data] : chunks) {
    appendWord(inserted, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = inserted.size();
    inserted.insert(inserted.end(), type.begin(), type.end());
    inserted.insert(inserted.end(), data.begin(), data.end());
    appendWord(inserted, static_cast<std::uint32_t>(crc32(0, inserted.data() + typeAt,
                                                          static_cast<uInt>(4 + data.size()))));
  }
  constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
  png.insert(png.begin() + kAfterHeader, inserted.begin(), inserted.end());
  return png;
}

// An iCCP chunk's data: a name, compression method 0 and the profile, deflated.
inline std::vector<std::uint8_t> iccpData(std::span<const std::uint8_t> profile) {
  std::vector<std::uint8_t> data = {'t', 'e', 's', 't', 0, 0};
  uLongf size = compressBound(static_cast<uLong>(profile.size()));
  std::vector<std::uint8_t> deflated(size);
  compress(deflated.data(), &size, profile.data(), static_cast<uLong>(profile.size()));
  data.insert(data.end(), deflated.begin(), deflated.begin() + static_cast<std::ptrdiff_t>(size));
  return data;
}

// A 32-bit big-endian number as the gAMA and cHRM chunks store them: the value times 100000.
inline std::vector<std::uint8_t> pngFixed(std::initializer_list<double> values) {
  std::vector<std::uint8_t> out;
  for (const double v : values)
    appendWord(out, static_cast<std::uint32_t>(v * 100000 + 0.5));
  return out;
}

} // namespace lantavue::test

namespace lantavue::test {

// Writes into `profile` an A2B0 table to Lab and a B2A0 table back, sampled on a grid from the
// colours of the profile `colours`.
inline void writeTables(cmsHPROFILE profile, const std::vector<std::uint8_t>& colours) {
  cmsHPROFILE source =
      cmsOpenProfileFromMem(colours.data(), static_cast<cmsUInt32Number>(colours.size()));
  cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(source, TYPE_RGB_16, lab, TYPE_LabV2_16,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_LabV2_16, source, TYPE_RGB_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
  const auto sample = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, out, 1);
    return 1;
  };
  for (const auto& [tag, transform] :
       {std::pair{cmsSigAToB0Tag, toLab}, std::pair{cmsSigBToA0Tag, fromLab}}) {
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 33, 3, 3, nullptr);
    cmsStageSampleCLut16bit(grid, sample, transform, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, grid);
    cmsWriteTag(profile, tag, pipeline);
    cmsPipelineFree(pipeline);
  }
  cmsDeleteTransform(toLab);
  cmsDeleteTransform(fromLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(source);
}

// A display profile of tables rather than matrices and curves (as some calibration tools make):
// Adobe RGB sampled on a grid.
inline std::vector<std::uint8_t> adobeRgbTableProfile() {
  cmsHPROFILE table = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(table, 2.1);
  cmsSetDeviceClass(table, cmsSigDisplayClass);
  cmsSetColorSpace(table, cmsSigRgbData);
  cmsSetPCS(table, cmsSigLabData);
  cmsWriteTag(table, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  writeTables(table, adobeRgbProfile());
  return profileBytes(table);
}

// Adobe RGB's matrices and curves with tables of sRGB's colours beside them, which a conversion
// takes in their place.
inline std::vector<std::uint8_t> adobeMatrixWithSrgbTables() {
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  cmsHPROFILE profile =
      cmsOpenProfileFromMem(adobe.data(), static_cast<cmsUInt32Number>(adobe.size()));
  cmsSetProfileVersion(profile, 2.1);
  cmsSetPCS(profile, cmsSigLabData);
  writeTables(profile, srgbProfile());
  return profileBytes(profile);
}

} // namespace lantavue::test
