#include "core/picture/codecs/png_writer.h"

#include "core/base/error.h"
#include "core/picture/codecs/bgr_rows.h"
#include "core/picture/colour/colour_profile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

namespace lantavue {
namespace {

// libpng reports a fatal error through a callback that must not return: it jumps back to the
// setjmp of the stage below, which then returns false. Warnings stay quiet.
struct Message {
  char text[200] = "";
};

void onError(png_structp png, png_const_charp message) {
  auto* m = static_cast<Message*>(png_get_error_ptr(png));
  std::snprintf(m->text, sizeof m->text, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    png_error(png, "Out of memory");
  }
}

void flush(png_structp) {}

struct Writer {
  Writer() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onError, onWarning);
    if (png)
      info = png_create_info_struct(png);
    if (!png || !info)
      throw LantavueError("Not enough memory to write the PNG picture");
  }
  ~Writer() { png_destroy_write_struct(&png, &info); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  png_structp png = nullptr;
  png_infop info = nullptr;
  Message message;
};

int pngDepth(PixelFormat format) {
  return isIndexed(format) ? bitsPerPixel(format) : 8;
}

// The picture's colours, so the saved file means what the source meant: sRGB by name as the
// sRGB chunk, any other profile embedded. A profile libpng finds fault with is left out (a
// warning, not an error) rather than failing the save.
void writeProfile(Writer& w, const ColourProfile* profile) {
  if (profile == nullptr)
    return;
  if (profile->isNamedSrgb()) {
    png_set_sRGB(w.png, w.info, PNG_sRGB_INTENT_PERCEPTUAL);
    return;
  }
  png_set_benign_errors(w.png, 1);
  png_set_iCCP(w.png, w.info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, profile->icc().data(),
               static_cast<png_uint_32>(profile->icc().size()));
  png_set_benign_errors(w.png, 0);
}

// The stage that talks to libpng; it holds no objects with destructors, so a jump back into it
// skips no cleanup. Indexed, 24- and 32-bit rows go to libpng as they stand, 16-bit rows
// through one converted row.
bool write(Writer& w, const Bitmap& bitmap, const png_color* palette, int paletteSize,
           std::uint8_t* converted, std::vector<std::uint8_t>& out) {
  if (setjmp(png_jmpbuf(w.png)))
    return false;
  png_set_write_fn(w.png, &out, append, flush);
  png_set_compression_level(w.png, kPngCompressionLevel);
  png_set_compression_buffer_size(w.png, kPngIdatLimit);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  const PixelFormat format = bitmap.format();
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(bitmap.width()),
               static_cast<png_uint_32>(bitmap.height()), pngDepth(format),
               isIndexed(format) ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (isIndexed(format))
    png_set_PLTE(w.png, w.info, palette, paletteSize);
  writeProfile(w, bitmap.colourProfile().get());
  png_write_info(w.png, w.info);
  if (!isIndexed(format))
    png_set_bgr(w.png);
  if (format == PixelFormat::Bgrx32)
    png_set_filler(w.png, 0, PNG_FILLER_AFTER);
  const bool direct = format != PixelFormat::Rgb555 && format != PixelFormat::Rgb565;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    if (direct) {
      png_write_row(w.png, bitmap.row(y));
    } else {
      toBgrRow(bitmap, y, converted);
      png_write_row(w.png, converted);
    }
  }
  png_write_end(w.png, w.info);
  return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Bitmap& bitmap) {
  if (bitmap.isEmpty())
    throw LantavueError("An empty picture cannot be saved as PNG");
  std::vector<png_color> palette;
  if (isIndexed(bitmap.format())) {
    palette.resize(std::size_t{1} << bitmap.bitsPerPixel(), png_color{0, 0, 0});
    for (std::size_t i = 0; i < palette.size() && i < bitmap.palette().size(); ++i) {
      const PaletteColour c = bitmap.palette()[i];
      palette[i] = {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                    static_cast<png_byte>(c)};
    }
  }
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(bitmap.width()) * 3);
  std::vector<std::uint8_t> out;
  Writer w;
  if (!write(w, bitmap, palette.data(), static_cast<int>(palette.size()), converted.data(), out))
    throw LantavueError(std::string("Cannot write PNG picture: ") + w.message.text);
  return out;
}

} // namespace lantavue
