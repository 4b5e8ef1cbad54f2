#include "platform/codecs/jpeg_reader.h"

#include "platform/codecs/picture_file.h"
#include "platform/error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace lantavue {
namespace {

// libjpeg reports a fatal error through a callback that must not return: it jumps back to the
// setjmp of the stage that made the call, and that stage returns false.
struct ErrorTrap {
  jpeg_error_mgr manager; // first, so libjpeg's pointer to it also points to the trap
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  cinfo->err->format_message(cinfo, trap->message);
  std::longjmp(trap->jump, 1);
}

// The same way out for failures the reader finds itself.
[[noreturn]] void stop(j_common_ptr cinfo, const char* text) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  std::snprintf(trap->message, sizeof trap->message, "%s", text);
  std::longjmp(trap->jump, 1);
}

// Warnings about damaged data stay quiet and libjpeg carries on. Running out of data is fatal:
// libjpeg would paint the missing part grey, and a file cut short is reported instead.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    onError(cinfo);
}

// A progressive file can repeat scans without end, each one a pass over the whole picture;
// real files have a few dozen at most.
constexpr int kMaxScans = 500;

void limitScans(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    stop(cinfo, "Too many scans");
}

// Owns the decompressor. Every libjpeg call happens inside a stage function below; the stages
// hold no objects with destructors, so a jump back into one skips no cleanup.
struct Decompressor {
  Decompressor() {
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.emit_message = onMessage;
    progress.progress_monitor = limitScans;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  [[noreturn]] void fail() const {
    throw LantavueError(std::string("Cannot read JPEG picture: ") + trap.message);
  }

  jpeg_decompress_struct cinfo{};
  ErrorTrap trap{};
  jpeg_progress_mgr progress{};
};

bool readHeader(Decompressor& d, std::span<const std::uint8_t> bytes) {
  if (setjmp(d.trap.jump))
    return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

// Huffman coding spends at least a bit on every 8x8 block of every component, so the file's size
// bounds the blocks it can hold. A picture claiming more is cut short, or arithmetic coded with
// next to no detail, and decoding it would take time out of all proportion to the file; a small
// one costs little either way and is always tried.
constexpr std::uint64_t kBlocksAlwaysTried = 1 << 16;

bool hasDataForSize(const jpeg_decompress_struct& cinfo, std::size_t fileSize) {
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i)
    blocks +=
        std::uint64_t{cinfo.comp_info[i].width_in_blocks} * cinfo.comp_info[i].height_in_blocks;
  return blocks <= std::max<std::uint64_t>(kBlocksAlwaysTried, std::uint64_t{fileSize} * 8);
}

// Picks what libjpeg should hand out and the bitmap format that holds it.
PixelFormat chooseOutput(jpeg_decompress_struct& cinfo) {
  switch (cinfo.jpeg_color_space) {
  case JCS_GRAYSCALE:
    cinfo.out_color_space = JCS_GRAYSCALE;
    return PixelFormat::Indexed8;
  case JCS_YCbCr:
  case JCS_RGB:
    cinfo.out_color_space = JCS_EXT_BGR;
    return PixelFormat::Bgr24;
  case JCS_CMYK:
  case JCS_YCCK:
    cinfo.out_color_space = JCS_CMYK;
    return PixelFormat::Bgr24;
  default:
    throw LantavueError("JPEG picture has an unsupported colour layout");
  }
}

// Grey and BGR scanlines already have the bitmap's layout, so libjpeg writes them straight
// into its rows, as many per call as it can give.
void readRowsDirect(jpeg_decompress_struct& cinfo, Bitmap& bitmap) {
  constexpr JDIMENSION kRowsPerCall = 16;
  JSAMPROW rows[kRowsPerCall];
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION first = cinfo.output_scanline;
    const JDIMENSION count = std::min(kRowsPerCall, cinfo.output_height - first);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = bitmap.row(static_cast<std::int32_t>(first + i));
    if (jpeg_read_scanlines(&cinfo, rows, count) == 0)
      stop(reinterpret_cast<j_common_ptr>(&cinfo), "Picture data stops early");
  }
}

// CMYK comes a line at a time through a buffer in libjpeg's image pool (freed with the
// decompressor). Adobe files store the inks inverted (255 = no ink), others as they are.
void readRowsCmyk(jpeg_decompress_struct& cinfo, Bitmap& bitmap) {
  JSAMPARRAY line = cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                            cinfo.output_width * 4, 1);
  const unsigned flip = cinfo.saw_Adobe_marker ? 0 : 255;
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* out = bitmap.row(static_cast<std::int32_t>(cinfo.output_scanline));
    if (jpeg_read_scanlines(&cinfo, line, 1) == 0)
      stop(reinterpret_cast<j_common_ptr>(&cinfo), "Picture data stops early");
    const JSAMPLE* in = line[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 3) {
      const unsigned k = in[3] ^ flip;
      out[0] = static_cast<std::uint8_t>(((in[2] ^ flip) * k + 127) / 255);
      out[1] = static_cast<std::uint8_t>(((in[1] ^ flip) * k + 127) / 255);
      out[2] = static_cast<std::uint8_t>(((in[0] ^ flip) * k + 127) / 255);
    }
  }
}

// Stops after the last row: whatever follows it in the file cannot change the picture.
bool readPixels(Decompressor& d, Bitmap& bitmap) {
  if (setjmp(d.trap.jump))
    return false;
  jpeg_start_decompress(&d.cinfo);
  if (d.cinfo.out_color_space == JCS_CMYK)
    readRowsCmyk(d.cinfo, bitmap);
  else
    readRowsDirect(d.cinfo, bitmap);
  return true;
}

} // namespace

Bitmap decodeJpeg(std::span<const std::uint8_t> bytes) {
  Decompressor d;
  if (!readHeader(d, bytes))
    d.fail();
  const PixelFormat format = chooseOutput(d.cinfo);
  // Sized before libjpeg takes any buffers, so an absurd claimed size costs nothing.
  Bitmap::checkSize(d.cinfo.image_width, d.cinfo.image_height);
  if (!hasDataForSize(d.cinfo, bytes.size()))
    throw LantavueError("Cannot read JPEG picture: Picture data stops early");
  Bitmap bitmap(static_cast<std::int32_t>(d.cinfo.image_width),
                static_cast<std::int32_t>(d.cinfo.image_height), format);
  if (format == PixelFormat::Indexed8)
    bitmap.palette() = greyPalette();
  if (!readPixels(d, bitmap))
    d.fail();
  return bitmap;
}

} // namespace lantavue
