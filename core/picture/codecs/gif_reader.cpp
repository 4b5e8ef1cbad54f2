#include "core/picture/codecs/gif_reader.h"

#include "core/base/error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace lantavue {
namespace {

// giflib treats a read shorter than asked for as the end of the file, a file that cannot be
// read included: no exception may cross its C frames.
int readBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<ByteSource*>(gif->UserData);
  try {
    return static_cast<int>(source->read(out, static_cast<std::size_t>(std::max(length, 0))));
  } catch (const LantavueError&) {
    return 0;
  }
}

[[noreturn]] void fail(int error) {
  const char* text = GifErrorString(error);
  throw LantavueError(std::string("Cannot read GIF picture: ") + (text ? text : "Damaged file"));
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Skips the extensions ahead of the first image and reads its descriptor; nothing after it
// is read.
void readFirstImageDescriptor(GifFileType* gif) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR)
      fail(gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR)
        fail(gif->Error);
      return;
    }
    if (type == TERMINATE_RECORD_TYPE)
      throw LantavueError("GIF file holds no picture");
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
      fail(gif->Error);
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
        fail(gif->Error);
  }
}

std::vector<PaletteColour> paletteOf(const ColorMapObject& colours) {
  std::vector<PaletteColour> palette(256, 0);
  const int count = std::min(colours.ColorCount, 256);
  for (int i = 0; i < count; ++i)
    palette[i] =
        paletteColour(colours.Colors[i].Red, colours.Colors[i].Green, colours.Colors[i].Blue);
  return palette;
}

// Reads the frame's rows in stored order (interlaced frames store every 8th row from 0, every
// 8th from 4, every 4th from 2, then every 2nd from 1) and copies their visible part.
void drawFrame(GifFileType* gif, Bitmap& canvas, std::int32_t left, std::int32_t top) {
  const GifImageDesc& frame = gif->Image;
  if (frame.Width == 0 || frame.Height == 0)
    return;
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  const std::int32_t visible = std::clamp(canvas.width() - left, 0, frame.Width);
  const auto readRow = [&](std::int32_t y) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
      fail(gif->Error);
    if (top + y < canvas.height() && visible > 0)
      std::memcpy(canvas.row(top + y) + left, line.data(), static_cast<std::size_t>(visible));
  };
  if (!frame.Interlace) {
    for (std::int32_t y = 0; y < frame.Height; ++y)
      readRow(y);
    return;
  }
  constexpr std::int32_t kStart[] = {0, 4, 2, 1};
  constexpr std::int32_t kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::int32_t y = kStart[pass]; y < frame.Height; y += kStep[pass])
      readRow(y);
}

} // namespace

Bitmap decodeGif(ByteSource& source) {
  int error = 0;
  GifHandle gif(DGifOpen(&source, readBytes, &error));
  if (!gif)
    fail(error);
  readFirstImageDescriptor(gif.get());

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours)
    throw LantavueError("GIF picture has no colour table");
  Bitmap::checkSize(frame.Width, frame.Height);
  // Some files leave the screen size at zero; the picture's own size stands in for it.
  const bool noScreen = gif->SWidth == 0 || gif->SHeight == 0;
  const std::int32_t width = noScreen ? frame.Width : gif->SWidth;
  const std::int32_t height = noScreen ? frame.Height : gif->SHeight;
  if (width == 0 || height == 0)
    throw LantavueError("GIF picture is empty");
  Bitmap::checkSize(width, height);

  // Filled only when the background is not index 0: a huge screen round a small picture then
  // costs only the pages the picture is drawn on.
  Bitmap canvas = Bitmap::zeroed(width, height, PixelFormat::Indexed8);
  canvas.palette() = paletteOf(*colours);
  const int background = gif->SBackGroundColor < colours->ColorCount ? gif->SBackGroundColor : 0;
  if (background != 0)
    std::memset(canvas.data(), background, canvas.byteCount());
  drawFrame(gif.get(), canvas, noScreen ? 0 : frame.Left, noScreen ? 0 : frame.Top);
  return canvas;
}

Bitmap decodeGif(std::span<const std::uint8_t> bytes) {
  MemorySource source(bytes);
  return decodeGif(source);
}

} // namespace lantavue
