#include "core/picture/codecs/gif_writer.h"

#include "core/base/error.h"
#include "core/picture/codecs/colour_reduction.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include <gif_lib.h>

namespace lantavue {
namespace {

int append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    return 0; // giflib takes a short write as a failure
  }
  return length;
}

[[noreturn]] void fail(int error) {
  const char* text = GifErrorString(error);
  throw LantavueError(std::string("Cannot write GIF picture: ") + (text ? text : "unknown error"));
}

struct CloseGif {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using GifWriter = std::unique_ptr<GifFileType, CloseGif>;

struct FreeColourMap {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The largest index any pixel uses, so that a palette shorter than that is padded to cover it.
unsigned largestIndex(const Bitmap& bitmap) {
  const unsigned bits = static_cast<unsigned>(bitmap.bitsPerPixel());
  const std::size_t used = (static_cast<std::size_t>(bitmap.width()) * bits + 7) / 8;
  unsigned largest = 0;
  for (std::int32_t y = 0; y < bitmap.height(); ++y) {
    const std::uint8_t* row = bitmap.row(y);
    for (std::size_t i = 0; i < used; ++i) {
      const unsigned byte = row[i];
      largest = std::max(largest, bits == 8   ? byte
                                  : bits == 4 ? std::max(byte >> 4, byte & 15u)
                                  : byte != 0 ? 1u
                                              : 0u);
    }
  }
  return largest;
}

std::unique_ptr<ColorMapObject, FreeColourMap> colourMap(const Bitmap& indexed) {
  const std::size_t needed =
      std::max<std::size_t>({indexed.palette().size(), largestIndex(indexed) + 1, 2});
  const std::size_t size =
      std::min(std::bit_ceil(needed), std::size_t{1} << indexed.bitsPerPixel());
  std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < size && i < indexed.palette().size(); ++i) {
    const PaletteColour c = indexed.palette()[i];
    colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                  static_cast<GifByteType>(c)};
  }
  std::unique_ptr<ColorMapObject, FreeColourMap> map(
      GifMakeMapObject(static_cast<int>(size), colours.data()));
  if (!map)
    throw LantavueError("Not enough memory to write the GIF picture");
  return map;
}

// One row's indices as one byte each, as giflib takes them.
void unpackRow(const Bitmap& indexed, std::int32_t y, GifPixelType* out) {
  const std::uint8_t* row = indexed.row(y);
  for (std::int32_t x = 0; x < indexed.width(); ++x)
    out[x] = indexed.format() == PixelFormat::Indexed4
                 ? static_cast<GifPixelType>((x & 1) ? row[x >> 1] & 15u : row[x >> 1] >> 4)
                 : static_cast<GifPixelType>((row[x >> 3] >> (7 - (x & 7))) & 1u);
}

std::vector<std::uint8_t> encodeIndexed(const Bitmap& indexed) {
  auto map = colourMap(indexed);
  std::vector<std::uint8_t> out;
  int error = 0;
  GifWriter gif(EGifOpen(&out, append, &error));
  if (!gif)
    fail(error);
  if (EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), map->BitsPerPixel, 0,
                        map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) ==
          GIF_ERROR)
    fail(gif->Error);
  std::vector<GifPixelType> unpacked(static_cast<std::size_t>(indexed.width()));
  for (std::int32_t y = 0; y < indexed.height(); ++y) {
    GifPixelType* line = const_cast<GifPixelType*>(indexed.row(y));
    if (indexed.format() != PixelFormat::Indexed8) {
      unpackRow(indexed, y, unpacked.data());
      line = unpacked.data();
    }
    if (EGifPutLine(gif.get(), line, indexed.width()) == GIF_ERROR)
      fail(gif->Error);
  }
  // Closing writes the trailer; giflib frees the handle whether or not that works.
  if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
    fail(error);
  return out;
}

} // namespace

std::vector<std::uint8_t> encodeGif(const Bitmap& bitmap) {
  if (bitmap.isEmpty())
    throw LantavueError("An empty picture cannot be saved as GIF");
  if (bitmap.width() > 0xFFFF || bitmap.height() > 0xFFFF)
    throw LantavueError("The picture is too large for a GIF file");
  if (isIndexed(bitmap.format()))
    return encodeIndexed(bitmap);
  return encodeIndexed(reduceTo256Colours(bitmap));
}

} // namespace lantavue
