#pragma once

#include <QImage>
#include <QSize>

namespace lantavue {

class Bitmap;

// The picture as Qt draws it fastest (32-bit RGB), made once per new or turned
// picture so that painting never converts the full-size bitmap again. A picture
// larger than `limit` in either direction is reduced by a whole factor, each
// display pixel the average of the block it stands for: nothing larger than the
// screen can be shown, and a photograph of tens of megapixels then costs one pass.
QImage toDisplayImage(const Bitmap& bitmap, QSize limit);

} // namespace lantavue
