// The JPEG and PNG writers against libjpeg and libpng used directly with the same settings, and
// the GIF writer's stages (quantise, map, encode) on a 24-megapixel photograph-like picture.

#include "bench/summary.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/colour_reduction.h"
#include "core/picture/codecs/gif_writer.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "core/picture/codecs/png_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace lantavue::bench {
namespace {

// Gradients with a little noise on top, as in a photograph: thousands of colours, detail in
// every block.
Bitmap makePhotograph() {
  Bitmap bitmap(6000, 4000, PixelFormat::Bgr24);
  // The fixed seed gives the same noise on each run, so timings and file sizes are taken from an
  // identical picture.
  std::minstd_rand random(2024);
  const auto shade = [&random](int base) {
    // The remainder is 0 to 16, so the noise added is -8 to 8. The result can leave the byte range
    // at both ends and is clamped: base 255 with noise 8 makes 263 and is stored as 255, where a
    // bare cast would wrap it to 7.
    const int value = base + static_cast<int>(random() % 17) - 8;
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < bitmap.width(); ++x) {
      // The divisors are the largest values of x + y, y and x for 6000 by 4000 pixels, so each
      // gradient runs from 0 to 255; for example x = 3000 gives red 765000 / 5999 = 127. A change
      // of the bitmap's size needs new divisors. Multiplying first keeps the integer division from
      // rounding nearly everything to 0.
      row[3 * x] = shade((x + y) * 255 / 9998);
      row[3 * x + 1] = shade(y * 255 / 3999);
      row[3 * x + 2] = shade(x * 255 / 5999);
    }
  }
  return bitmap;
}

const Bitmap& photograph() {
  static const Bitmap bitmap = makePhotograph();
  return bitmap;
}

// Both libjpeg and libpng take rows as pointers to non-const bytes, even for writing, hence the
// cast; the encoders only read through them. The pointers refer into the bitmap and hold only
// while it lives.
std::vector<JSAMPROW> rowPointers(const Bitmap& bitmap) {
  std::vector<JSAMPROW> rows;
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    rows.push_back(const_cast<JSAMPROW>(bitmap.row(y)));
  return rows;
}

void BM_EncodeJpeg(benchmark::State& state) {
  photograph(); // made before timing starts
  for (auto _ : state) {
    std::vector<std::uint8_t> file = encodeJpeg(photograph());
    benchmark::DoNotOptimize(file.data());
  }
}

// The plain libjpeg sequence at quality 90, B, G, R rows straight from the bitmap, into memory.
void BM_BareJpegEncode(benchmark::State& state) {
  const Bitmap& source = photograph();
  std::vector<JSAMPROW> rows = rowPointers(source);
  for (auto _ : state) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no return path is needed
    // here.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    // With a null pointer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. Both variables are brought up to date by jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &output, &size);
    cinfo.image_width = static_cast<JDIMENSION>(source.width());
    cinfo.image_height = static_cast<JDIMENSION>(source.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // The defaults are chosen from in_color_space, so that must be set first. They also set a
    // quality of their own, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // All 4000 rows go in one call. The memory destination never suspends, so they are all
    // consumed and the returned count needs no loop.
    jpeg_write_scanlines(&cinfo, rows.data(), cinfo.image_height);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(output);
    // jpeg_destroy_compress leaves the output buffer to the caller, so without this each iteration
    // would leak a whole encoded file.
    std::free(output);
  }
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the one given to png_set_write_fn, the iteration's own vector. libpng calls
  // this many times per file, and the bytes must be copied because its buffer is reused.
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void BM_EncodePng(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> file = encodePng(photograph());
    benchmark::DoNotOptimize(file.data());
  }
}

// libpng with the writer's settings: level 7, Sub filter, 64 KiB IDATs, BGR rows as they stand.
void BM_BarePngEncode(benchmark::State& state) {
  const Bitmap& source = photograph();
  std::vector<JSAMPROW> rows = rowPointers(source);
  for (auto _ : state) {
    // Starts empty in each iteration, so the growth of the vector is part of the measured time.
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_compression_buffer_size(png, kPngIdatLimit);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width()),
                 static_cast<png_uint_32>(source.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The header declares RGB while the rows hold B, G, R; without this call red and blue would be
    // exchanged in the file. libpng swaps them in its own copy of each row, so the shared picture
    // stays unchanged for later iterations.
    png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_GifQuantise(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<PaletteColour> palette = optimisedPalette(photograph());
    benchmark::DoNotOptimize(palette.data());
  }
}

void BM_GifMap(benchmark::State& state) {
  // The palette is made before the loop, so only the mapping of pixels to it is timed.
  const std::vector<PaletteColour> palette = optimisedPalette(photograph());
  for (auto _ : state) {
    Bitmap mapped = mapToPalette(photograph(), palette);
    benchmark::DoNotOptimize(mapped.data());
  }
}

void BM_GifEncodeMapped(benchmark::State& state) {
  // The reduction to 256 colours happens before the loop, leaving the encoding of an already
  // mapped picture to be timed.
  const Bitmap mapped = reduceTo256Colours(photograph());
  for (auto _ : state) {
    std::vector<std::uint8_t> file = encodeGif(mapped);
    benchmark::DoNotOptimize(file.data());
  }
}

void BM_EncodeGif(benchmark::State& state) {
  for (auto _ : state) {
    // Given the 24-bit picture, so the colour reduction that GIF requires falls inside the time,
    // unlike in BM_GifEncodeMapped.
    std::vector<std::uint8_t> file = encodeGif(photograph());
    benchmark::DoNotOptimize(file.data());
  }
}

BENCHMARK(BM_EncodeJpeg)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_BareJpegEncode)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_EncodePng)->Apply(wallClock)->Iterations(2);
BENCHMARK(BM_BarePngEncode)->Apply(wallClock)->Iterations(2);
BENCHMARK(BM_GifQuantise)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_GifMap)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_GifEncodeMapped)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_EncodeGif)->Apply(wallClock)->Iterations(5);

// The strings must match the registered names above. For GIF only the whole encode is given a
// limit; the three stage benchmarks take part in no check here.
[[maybe_unused]] const bool kCompared = compareWith("BM_EncodeJpeg", "BM_BareJpegEncode", 1.1) &&
                                        compareWith("BM_EncodePng", "BM_BarePngEncode", 1.1) &&
                                        limitTime("BM_EncodeGif", 1.0);

} // namespace
} // namespace lantavue::bench
