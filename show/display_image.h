#pragma once

#include <QImage>

namespace lantavue {

class Bitmap;

// The picture as Qt draws it fastest (32-bit RGB), made once per new or turned
// picture so that painting never converts the full-size bitmap again.
QImage toDisplayImage(const Bitmap& bitmap);

} // namespace lantavue
