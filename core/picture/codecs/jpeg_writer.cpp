#include "core/picture/codecs/jpeg_writer.h"

#include "core/base/error.h"
#include "core/picture/codecs/bgr_rows.h"
#include "core/picture/codecs/jpeg_error_trap.h"
#include "core/picture/colour/colour_profile.h"
#include "core/picture/colour/icc_chunks.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace lantavue {
namespace {

constexpr int kQuality = 90;

// Owns the compressor and libjpeg's output buffer; the stage holds no objects with destructors,
// so a jump back into it skips no cleanup.
struct Compressor {
  Compressor() {
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpOnJpegError;
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    std::free(output);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  jpeg_compress_struct cinfo{};
  JpegErrorTrap trap{};
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
};

using IccChunks = std::vector<std::vector<std::uint8_t>>;

// The APP2 segments that carry the picture's profile, so the saved file means the colours the
// source meant. None for a picture without one or named sRGB, which a JPEG without a profile is
// taken as.
IccChunks profileChunks(const Bitmap& bitmap) {
  const ColourProfile* profile = bitmap.colourProfile().get();
  if (profile == nullptr || profile->isNamedSrgb())
    return {};
  return splitIccChunks(profile->icc());
}

// 24- and 32-bit rows go to libjpeg as they stand; the other formats through one converted row.
bool compress(Compressor& c, const Bitmap& bitmap, JSAMPROW* rows, std::uint8_t* converted,
              const IccChunks& profile) {
  if (setjmp(c.trap.jump))
    return false;
  jpeg_create_compress(&c.cinfo);
  jpeg_mem_dest(&c.cinfo, &c.output, &c.outputSize);
  const bool direct =
      bitmap.format() == PixelFormat::Bgr24 || bitmap.format() == PixelFormat::Bgrx32;
  c.cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
  c.cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
  c.cinfo.input_components = bitmap.format() == PixelFormat::Bgrx32 ? 4 : 3;
  c.cinfo.in_color_space = bitmap.format() == PixelFormat::Bgrx32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
  jpeg_set_defaults(&c.cinfo);
  jpeg_set_quality(&c.cinfo, kQuality, TRUE);
  jpeg_start_compress(&c.cinfo, TRUE);
  for (const std::vector<std::uint8_t>& chunk : profile)
    jpeg_write_marker(&c.cinfo, JPEG_APP0 + 2, chunk.data(), static_cast<unsigned>(chunk.size()));
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    const JDIMENSION y = c.cinfo.next_scanline;
    if (direct) {
      jpeg_write_scanlines(&c.cinfo, rows + y, c.cinfo.image_height - y);
    } else {
      toBgrRow(bitmap, static_cast<std::int32_t>(y), converted);
      jpeg_write_scanlines(&c.cinfo, &converted, 1);
    }
  }
  jpeg_finish_compress(&c.cinfo);
  return true;
}

} // namespace

std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap) {
  if (bitmap.isEmpty())
    throw LantavueError("An empty picture cannot be saved as JPEG");
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(bitmap.height()));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(bitmap.row(y));
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(bitmap.width()) * 3);
  const IccChunks profile = profileChunks(bitmap);
  Compressor c;
  if (!compress(c, bitmap, rows.data(), converted.data(), profile))
    throw LantavueError(std::string("Cannot write JPEG picture: ") + c.trap.message);
  return {c.output, c.output + c.outputSize};
}

} // namespace lantavue
