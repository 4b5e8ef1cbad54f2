#pragma once

#include <cstdint>

namespace lantavue {

// How the display reads a JPEG it is asked to show, read at that moment (not ahead).
enum class JpegReading {
  Whole,              // decoded whole, here: it is no larger than the area shows it
  FirstScanThenWhole, // progressive: read on the worker, its first scan painted on the way
  Reduced,            // decoded as large as the area shows it; the whole picture from the worker
  FirstScanGlimpse,   // progressive, in a hurry: its first scan reduced; the whole from the worker
};

// A width x height picture (progressive or not) shown in an area of areaWidth x areaHeight
// device pixels, an empty area being one that cannot be told. `hurried`: the step came sooner
// after the last picture than a whole picture took to read.
JpegReading jpegReading(std::int32_t width, std::int32_t height, bool progressive,
                        std::int32_t areaWidth, std::int32_t areaHeight, bool hurried);

} // namespace lantavue
