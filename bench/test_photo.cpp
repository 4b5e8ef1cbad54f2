/*
 * Makes the benchmarks' JPEG and PNG input in memory from one row generator. Each encoder starts
 * its own PhotoRows and asks it for lines, which it compresses into a byte vector. The public
 * functions keep that vector in a function-local static, so the first call pays for the encoding
 * and later calls return the same bytes. A benchmark should therefore make its first call outside
 * the timed part.
 */
#include "bench/test_photo.h"

#include "tests/support/jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>

#include <png.h>
#include <zlib.h>

namespace lantavue::bench {

namespace {

// Writes the picture's rows as R, G, B samples, top to bottom; the noise follows the row order,
// so every file made from it holds the same pixels.
class PhotoRows {
public:
  // Each call draws 3 * kPhotoWidth random numbers, so rows must be asked for once each, from y =
  // 0 up, to give the same picture. The line must hold that many samples.
  void fill(int y, std::span<std::uint8_t> line) {
    for (int x = 0; x < kPhotoWidth; ++x) {
      line[3 * x] = shade(x * 255 / (kPhotoWidth - 1));
      line[3 * x + 1] = shade(y * 255 / (kPhotoHeight - 1));
      line[3 * x + 2] = shade((x + y) * 255 / (kPhotoWidth + kPhotoHeight - 2));
    }
  }

private:
  std::uint8_t shade(int base) {
    // The noise runs from -8 to 8, so a base of 250 can reach 258 and is held at 255.
    const int value = base + static_cast<int>(random_() % 17) - 8;
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  }

  // The fixed seed restarts the same noise for each new PhotoRows.
  std::minstd_rand random_{2024};
};

std::vector<std::uint8_t> encodeTestPhotoJpeg() {
  PhotoRows rows;
  return test::encodeJpeg(
      kPhotoWidth, kPhotoHeight, 3,
      [&rows](JDIMENSION y, std::span<JSAMPLE> line) { rows.fill(static_cast<int>(y), line); },
      {.quality = 90});
}

void appendBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The benchmarks cannot run without their input, and no exception may cross libpng's C frames.
[[noreturn]] void failEncoding(png_structp, png_const_charp message) {
  std::fprintf(stderr, "Cannot make the test PNG: %s\n", message);
  std::abort();
}

std::vector<std::uint8_t> encodeTestPhotoPng() {
  std::vector<std::uint8_t> bytes;
  // failEncoding never returns, so libpng's errors need no setjmp here.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failEncoding, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &bytes, appendBytes, nullptr);
  png_set_IHDR(png, info, kPhotoWidth, kPhotoHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  // The header settings must be complete before this call, and the rows may only follow it.
  png_write_info(png, info);
  PhotoRows rows;
  std::vector<std::uint8_t> line(std::size_t{3} * kPhotoWidth);
  for (int y = 0; y < kPhotoHeight; ++y) {
    rows.fill(y, line);
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

} // namespace

const std::vector<std::uint8_t>& testPhotoJpeg() {
  static const std::vector<std::uint8_t> bytes = encodeTestPhotoJpeg();
  return bytes;
}

const std::vector<std::uint8_t>& testPhotoPng() {
  static const std::vector<std::uint8_t> bytes = encodeTestPhotoPng();
  return bytes;
}

} // namespace lantavue::bench
