#include "core/show/jpeg_reading.h"

#include "core/picture/codecs/jpeg_reader.h"

namespace lantavue {

JpegReading jpegReading(std::int32_t width, std::int32_t height, bool progressive,
                        std::int32_t areaWidth, std::int32_t areaHeight, bool hurried) {
  const bool larger = areaWidth > 0 && areaHeight > 0 &&
                      jpegReductionEighths(width, height, areaWidth, areaHeight) < 8;
  if (progressive)
    return larger && hurried ? JpegReading::FirstScanGlimpse : JpegReading::FirstScanThenWhole;
  return larger ? JpegReading::Reduced : JpegReading::Whole;
}

} // namespace lantavue
