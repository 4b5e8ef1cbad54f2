#pragma once

// The colour profile of a JPEG or PNG file as libjpeg's and libpng's own readers find it, to
// check what the writers put in. Header-only and free of Qt; the target that includes it links
// libjpeg and libpng.

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace lantavue::test {

// The profile bytes of a JPEG file as libjpeg's own reader puts them together.
inline std::vector<std::uint8_t> libjpegProfile(const std::vector<std::uint8_t>& file) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  JOCTET* data = nullptr;
  unsigned length = 0;
  std::vector<std::uint8_t> bytes;
  if (jpeg_read_icc_profile(&cinfo, &data, &length))
    bytes.assign(data, data + length);
  std::free(data);
  jpeg_destroy_decompress(&cinfo);
  return bytes;
}

// What libpng reads of a PNG file's colour chunks: the iCCP profile, and whether it has sRGB.
struct PngColours {
  std::vector<std::uint8_t> icc;
  bool srgb = false;
};

inline void readFrom(png_structp png, png_bytep out, png_size_t length) {
  auto* at = static_cast<std::span<const std::uint8_t>*>(png_get_io_ptr(png));
  const std::size_t n = std::min(length, at->size());
  std::memcpy(out, at->data(), n);
  *at = at->subspan(n);
}

inline PngColours libpngColours(const std::vector<std::uint8_t>& file) {
  PngColours colours;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::span<const std::uint8_t> at(file);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &at, readFrom);
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep data = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &data, &length))
      colours.icc.assign(data, data + length);
    int intent = 0;
    colours.srgb = png_get_sRGB(png, info, &intent) != 0;
  } else {
    ADD_FAILURE() << "libpng cannot read the file";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return colours;
}

} // namespace lantavue::test
