#pragma once

#include "core/picture/bitmap.h"

#include <cstdint>

namespace lantavue {

// Turns a picture by `angle` radians, positive = clockwise on screen (y axis down). The result is
// just large enough for the turned corners (rounded), in the source's pixel format and palette;
// each result pixel takes the source pixel under its turned-back centre, or stays black. At
// quarter and half turns this is the exact turn the fast copies below make.
Bitmap RotateByAngle(const Bitmap& source, double angle);

// Turns by whole degrees. 90, -90 (and 270), 180 (and -180) take the fast copies below, any other
// angle the general routine; the results are identical either way.
Bitmap rotateByDegrees(const Bitmap& source, std::int32_t degrees);

// Exact turns, no pixel lost or added, format and palette kept; result pixel (x, y) takes source
// pixel (y, H - 1 - x) clockwise, (W - 1 - y, x) anticlockwise, (W - 1 - x, H - 1 - y) for the
// half turn. Four quarter turns, or two half turns, give the picture back bit for bit.
Bitmap rotateQuarterClockwise(const Bitmap& source);
Bitmap rotateQuarterAnticlockwise(const Bitmap& source);
Bitmap rotateHalf(const Bitmap& source);

} // namespace lantavue
