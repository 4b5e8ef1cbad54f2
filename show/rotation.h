#pragma once

#include "platform/bitmap.h"

#include <cstdint>

namespace lantavue {

// Turns a picture by `angle` radians, positive = clockwise on screen (y axis down). The result is
// just large enough for the turned corners, in the source's pixel format and palette; pixels no
// source pixel lands on are black. This routine defines the result of every turn.
Bitmap RotateByAngle(const Bitmap& source, double angle);

// Turns by whole degrees. 90, -90 (and 270), 180 (and -180) take the fast copies below, any other
// angle the general routine; the results are identical either way.
Bitmap rotateByDegrees(const Bitmap& source, std::int32_t degrees);

// Fast copies giving exactly what RotateByAngle gives for pi/2, -pi/2 and pi.
Bitmap rotateQuarterClockwise(const Bitmap& source);
Bitmap rotateQuarterAnticlockwise(const Bitmap& source);
Bitmap rotateHalf(const Bitmap& source);

} // namespace lantavue
