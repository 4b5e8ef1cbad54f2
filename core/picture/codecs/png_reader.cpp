#include "core/picture/codecs/png_reader.h"

#include "core/base/error.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/colour/colour_profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

namespace lantavue {
namespace {

// No exception may cross libpng's C frames: a failed read becomes a libpng error.
void readBytes(png_structp png, png_bytep out, std::size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  const char* failure = nullptr;
  try {
    if (source->read(out, length) < length)
      failure = "File is cut short";
  } catch (const LantavueError&) {
    failure = "Cannot read the file";
  }
  if (failure)
    png_error(png, failure);
}

struct Message {
  char text[200] = {};
};

// libpng reports a fatal error through a callback that must not return: it jumps back to the
// setjmp of the stage that made the call, and that stage returns false. Warnings stay quiet.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* stored = static_cast<Message*>(png_get_error_ptr(png));
  std::snprintf(stored->text, sizeof stored->text, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The ancillary chunks the viewer does not read, each name with its closing zero.
constexpr png_byte kUnusedChunks[] = "sPLT\0tEXt\0zTXt\0iTXt\0pCAL\0sCAL\0eXIf\0tIME\0pHYs\0"
                                     "hIST\0sBIT\0oFFs\0bKGD";

// Owns libpng's structures. Every libpng call that can fail happens inside a stage function
// below; the stages hold no objects with destructors, so a jump back into one skips no cleanup.
struct Reader {
  explicit Reader(ByteSource& bytes) : source(bytes) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, onError, onWarning);
    if (png)
      info = png_create_info_struct(png);
    if (!info) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      throw LantavueError("Not enough memory to read the PNG picture");
    }
    png_set_read_fn(png, &source, readBytes);
    // The chunks the viewer has no use for are passed over unread. libpng takes each of these
    // whole into a buffer of the size the chunk claims, and Debian's 1.6.39 only warns that a
    // claim is past its limit before it asks for that much anyway: a 141-byte file claiming a
    // 1.9 GB sPLT chunk made it.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                                static_cast<int>(sizeof kUnusedChunks / 5));
  }
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  [[noreturn]] void fail() const {
    throw LantavueError(std::string("Cannot read PNG picture: ") + message.text);
  }

  ByteSource& source;
  Message message;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

struct Layout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colourType = 0;
  int passes = 1;
  int channels = 1;
};

// Reads the header and asks libpng for rows in the bitmap's layout: palette indices as stored,
// grey widened or cut to 8 bits, colour as B, G, R, with alpha dropped.
bool readHeader(Reader& r, Layout& layout) {
  if (setjmp(png_jmpbuf(r.png)))
    return false;
  png_read_info(r.png, r.info);
  layout.width = png_get_image_width(r.png, r.info);
  layout.height = png_get_image_height(r.png, r.info);
  layout.depth = png_get_bit_depth(r.png, r.info);
  layout.colourType = png_get_color_type(r.png, r.info);
  layout.channels = png_get_channels(r.png, r.info);
  if (layout.depth == 16)
    png_set_strip_16(r.png);
  if (layout.colourType & PNG_COLOR_MASK_ALPHA)
    png_set_strip_alpha(r.png);
  if (layout.colourType == PNG_COLOR_TYPE_GRAY && layout.depth < 8)
    png_set_expand_gray_1_2_4_to_8(r.png);
  if (layout.colourType & PNG_COLOR_MASK_COLOR)
    png_set_bgr(r.png);
  layout.passes = png_set_interlace_handling(r.png);
  return true;
}

// Each pass of an interlaced file fills in its own pixels of the rows it is given, so every
// pass reads into the bitmap's rows themselves. Reads on to the end chunk so that a file cut
// short anywhere is reported.
bool readPixels(Reader& r, Bitmap& bitmap, int passes) {
  if (setjmp(png_jmpbuf(r.png)))
    return false;
  for (int pass = 0; pass < passes; ++pass)
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
      png_read_row(r.png, bitmap.row(y), nullptr);
  png_read_end(r.png, nullptr);
  return true;
}

PixelFormat formatFor(const Layout& layout) {
  if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
    return layout.depth == 1   ? PixelFormat::Indexed1
           : layout.depth <= 4 ? PixelFormat::Indexed4
                               : PixelFormat::Indexed8;
  return (layout.colourType & PNG_COLOR_MASK_COLOR) ? PixelFormat::Bgr24 : PixelFormat::Indexed8;
}

// The PLTE colours, padded with black to one entry per possible index.
std::vector<PaletteColour> paletteOf(const Reader& r, PixelFormat format) {
  std::vector<PaletteColour> palette(std::size_t{1} << bitsPerPixel(format), 0);
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(r.png, r.info, &colours, &count);
  for (std::size_t i = 0; i < std::min(palette.size(), static_cast<std::size_t>(count)); ++i)
    palette[i] = paletteColour(colours[i].red, colours[i].green, colours[i].blue);
  return palette;
}

// An Indexed4 row is at least twice as long as the 2-bit row read into its start, so widening
// from the right end never overwrites a pixel not yet widened.
void widen2To4(Bitmap& bitmap) {
  const std::int32_t pairs = (bitmap.width() + 1) / 2;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t j = pairs - 1; j >= 0; --j) {
      const unsigned packed = row[j / 2];
      const unsigned shift = (j % 2) * 4;
      row[j] = static_cast<std::uint8_t>(((packed >> (6 - shift)) & 3) << 4 |
                                         ((packed >> (4 - shift)) & 3));
    }
  }
}

// Deflate packs at most 1032 bytes into one (a 258-byte match in two one-bit codes), so a file
// smaller than its pixels' bytes / 1032 cannot hold its picture. Refusing it before the bitmap
// is taken keeps a few dozen bytes claiming a huge picture from costing its memory.
bool mayHoldPixels(const Layout& layout, std::uint64_t fileSize) {
  constexpr std::uint64_t kMaxDeflateRatio = 1032;
  const std::uint64_t pixelBits = std::uint64_t{layout.width} * layout.height *
                                  static_cast<std::uint64_t>(layout.channels * layout.depth);
  return pixelBits / 8 <= fileSize * kMaxDeflateRatio;
}

// The colours the file says its values mean, read once the chunks before the pixels are in: an
// embedded profile first, then the sRGB chunk, then gamma and chromaticities together. libpng
// has already dropped an iCCP chunk it found damaged, and a profile lcms2 cannot use is passed
// over in the same way; the picture is then taken as sRGB. None of these calls can fail.
SharedColourProfile profileOf(const Reader& r) {
  if (png_get_valid(r.png, r.info, PNG_INFO_iCCP)) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep data = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(r.png, r.info, &name, &compression, &data, &length))
      return ColourProfile::fromIcc(std::span<const std::uint8_t>(data, length));
  }
  int intent = 0;
  if (png_get_sRGB(r.png, r.info, &intent))
    return ColourProfile::srgb();
  double gamma = 0;
  Chromaticities c{};
  if (png_get_gAMA(r.png, r.info, &gamma) &&
      png_get_cHRM(r.png, r.info, &c.whiteX, &c.whiteY, &c.redX, &c.redY, &c.greenX, &c.greenY,
                   &c.blueX, &c.blueY))
    return ColourProfile::fromGammaAndChromaticities(gamma, c);
  return nullptr;
}

} // namespace

Bitmap decodePng(ByteSource& source, PixelMemorySource* memory) {
  Reader r(source);
  Layout layout;
  if (!readHeader(r, layout))
    r.fail();
  Bitmap::checkSize(layout.width, layout.height);
  if (!mayHoldPixels(layout, source.size()))
    throw LantavueError("Cannot read PNG picture: Not enough image data");
  const PixelFormat format = formatFor(layout);
  // Interlace passes merge their pixels into the bytes already in a row, so those start zero.
  Bitmap bitmap = layout.passes > 1
                      ? Bitmap::zeroed(static_cast<std::int32_t>(layout.width),
                                       static_cast<std::int32_t>(layout.height), format)
                      : Bitmap(static_cast<std::int32_t>(layout.width),
                               static_cast<std::int32_t>(layout.height), format, memory);
  if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
    bitmap.palette() = paletteOf(r, format);
  else if (format == PixelFormat::Indexed8)
    bitmap.palette() = greyPalette();
  if (!readPixels(r, bitmap, layout.passes))
    r.fail();
  if (layout.colourType == PNG_COLOR_TYPE_PALETTE && layout.depth == 2)
    widen2To4(bitmap);
  bitmap.setColourProfile(profileOf(r));
  return bitmap;
}

Bitmap decodePng(std::span<const std::uint8_t> bytes, PixelMemorySource* memory) {
  MemorySource source(bytes);
  return decodePng(source, memory);
}

} // namespace lantavue
