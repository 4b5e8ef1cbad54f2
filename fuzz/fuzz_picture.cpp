// Feeds arbitrary bytes to one picture reader, chosen by LANTAVUE_FUZZ_KIND. A reader must
// either decode or throw LantavueError; anything else, or a sanitizer report, is a fault.
#include "core/base/error.h"
#include "core/picture/codecs/picture_file.h"

#include <cstdlib>
#include <optional>
#include <vector>

#ifdef LANTAVUE_FUZZ_PNG_CRCS
#include <zlib.h>

namespace {

// libpng refuses a chunk whose CRC does not match, so nearly every mutation would stop there;
// each whole chunk gets its CRC recomputed so the fuzzer reaches the decoding behind it.
void fixChunkCrcs(std::vector<std::uint8_t>& bytes) {
  for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
    const std::uint32_t length = std::uint32_t{bytes[pos]} << 24 | bytes[pos + 1] << 16 |
                                 bytes[pos + 2] << 8 | bytes[pos + 3];
    if (length > bytes.size() - pos - 12)
      return;
    const uLong crc = crc32(crc32(0, nullptr, 0), &bytes[pos + 4], length + 4);
    for (int i = 0; i < 4; ++i)
      bytes[pos + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    pos += 12 + std::size_t{length};
  }
}

} // namespace
#endif

#ifdef LANTAVUE_FUZZ_JPEG_MODES
#include "core/picture/codecs/jpeg_reader.h"

namespace {

// The viewer's other ways of reading a JPEG: showing its first scan on the way decodes and
// refuses exactly what the plain decode does, and hands out a picture of the stored size; the
// reduced decodes refuse what it refuses (the first-scan glimpse reads no further, so it may
// accept more) and come out no larger than the picture.
void fuzzJpegModes(const std::vector<std::uint8_t>& bytes,
                   const std::optional<lantavue::Bitmap>& whole) {
  using namespace lantavue;
  try {
    MemorySource headers(bytes);
    const JpegHeader header = readJpegHeader(headers);
    MemorySource source(bytes);
    // The first picture may come before a fault further on is found.
    const Bitmap shown = decodeJpegShowingFirstScan(source, [&](const Bitmap& first) {
      if (first.width() != header.width || first.height() != header.height)
        std::abort();
    });
    if (!whole || toRgb888(shown) != toRgb888(*whole))
      std::abort();
  } catch (const LantavueError&) {
    if (whole)
      std::abort();
  }
  for (const bool firstScanOnly : {false, true}) {
    try {
      MemorySource source(bytes);
      const ReducedJpeg reduced = firstScanOnly ? decodeJpegFirstScanReduced(source, 64, 48)
                                                : decodeJpegReduced(source, 64, 48);
      if ((!whole && !firstScanOnly) || reduced.bitmap.isEmpty() ||
          reduced.bitmap.width() > reduced.storedWidth ||
          reduced.bitmap.height() > reduced.storedHeight)
        std::abort();
    } catch (const LantavueError&) {
      if (whole && !firstScanOnly)
        std::abort();
    }
  }
}

} // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lantavue;
  std::vector<std::uint8_t> bytes(data, data + size);
#ifdef LANTAVUE_FUZZ_PNG_CRCS
  fixChunkCrcs(bytes);
#endif
  std::optional<Bitmap> decoded;
  try {
    const Bitmap bitmap = decodePicture(bytes, PictureKind::LANTAVUE_FUZZ_KIND);
    // A decoded picture has pixels; an empty one should have been refused.
    if (bitmap.isEmpty() ||
        bitmap.stride() * 8 < std::size_t(bitmap.width()) * bitmap.bitsPerPixel())
      std::abort();
    decoded = bitmap;
  } catch (const LantavueError&) {
  }
#ifdef LANTAVUE_FUZZ_JPEG_MODES
  fuzzJpegModes(bytes, decoded);
#endif
  return 0;
}
