#pragma once

#include "core/picture/colour/colour_profile.h"

#include <QImage>
#include <QSize>

namespace lantavue {

class Bitmap;

// The picture as Qt draws it fastest (32-bit RGB), made once per new or turned
// picture so that painting never converts the full-size bitmap again. A picture
// larger than `limit` in either direction is reduced by a whole factor, each
// display pixel the average of the block it stands for: nothing larger than the
// screen can be shown, and a photograph of tens of megapixels then costs one pass.
// Its colours are the screen's: a picture with a profile of its own, or a screen with one, has
// its values converted on the way (the bitmap keeps the file's). `screen` null means sRGB.
QImage toDisplayImage(const Bitmap& bitmap, QSize limit, const ColourProfile* screen = nullptr);

} // namespace lantavue
