#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/byte_source.h"

#include <cstdint>
#include <functional>
#include <span>

namespace lantavue {

// Decodes a JPEG file. Colour pictures come out as Bgr24, grey ones as Indexed8
// with a grey palette, CMYK and YCCK ones converted to Bgr24. Throws LantavueError unless the
// data holds a whole, readable JPEG picture.
Bitmap decodeJpeg(ByteSource& source, PixelMemorySource* memory = nullptr);
Bitmap decodeJpeg(std::span<const std::uint8_t> bytes, PixelMemorySource* memory = nullptr);

// Called, on the decoding thread, with the picture as far as the first scans of a progressive
// file give it: every component's coarse values are there, so it is a whole picture of the
// stored size and format, only blurred. The bitmap is the one the decode goes on to fill:
// its pixels stay as they are only until the handler returns.
using FirstScanHandler = std::function<void(const Bitmap& firstScan)>;

// decodeJpeg, handing out the first complete scan of a progressive file on the way; a file of
// one scan decodes as decodeJpeg does and the handler is never called. The result, and what
// is refused, are decodeJpeg's. The decode of a progressive file asks `keepGoing`, when given,
// as it reads, and stops with LantavueError once it says no.
Bitmap decodeJpegShowingFirstScan(ByteSource& source, const FirstScanHandler& firstScan,
                                  PixelMemorySource* memory = nullptr,
                                  const std::function<bool()>& keepGoing = {});
// What the headers alone tell of a picture.
struct JpegHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool progressive = false; // its picture comes in several scans
};
// Reads the headers only. Throws LantavueError when they cannot be read.
JpegHeader readJpegHeader(ByteSource& source);

// A picture decoded at a reduced size, with the size it is stored at.
struct ReducedJpeg {
  Bitmap bitmap;
  std::int32_t storedWidth = 0;
  std::int32_t storedHeight = 0;
};

// Decodes the picture reduced by libjpeg's DCT scaling (n/8, n from 1 to 8) to the smallest
// size that still covers the rectangle it is fitted to in a fitWidth x fitHeight area, so
// shrinking it to fit loses nothing; a picture that fits already is decoded whole. Every scan
// is read, so a damaged file is refused exactly as decodeJpeg refuses it.
ReducedJpeg decodeJpegReduced(ByteSource& source, std::int32_t fitWidth, std::int32_t fitHeight,
                              PixelMemorySource* memory = nullptr);
// decodeJpegReduced of a progressive file's first complete scan only, for a glimpse of each
// picture when steps come faster than whole pictures decode. Reading no further, it cannot
// tell a file damaged past that scan from a whole one: the whole decode must follow. A file
// of one scan is read whole, as decodeJpegReduced reads it.
ReducedJpeg decodeJpegFirstScanReduced(ByteSource& source, std::int32_t fitWidth,
                                       std::int32_t fitHeight, PixelMemorySource* memory = nullptr);
// The eighths (1 to 8) decodeJpegReduced decodes a width x height picture at.
int jpegReductionEighths(std::int64_t width, std::int64_t height, std::int64_t fitWidth,
                         std::int64_t fitHeight);

} // namespace lantavue
