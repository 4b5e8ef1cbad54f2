#include "core/show/fit.h"

namespace lantavue {

namespace {

// Sizes are truncated toward zero, never rounded, so a scaled picture never overhangs the area.
int truncated(double v) {
  return static_cast<int>(v);
}

} // namespace

DrawRect drawingRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight,
                     bool stretch) {
  int width = pictureWidth;
  int height = pictureHeight;
  if (stretch || pictureWidth > areaWidth || pictureHeight > areaHeight) {
    if (pictureWidth > 0 && pictureHeight > 0) {
      const double aspect = static_cast<double>(pictureWidth) / pictureHeight;
      // Fill the area along the picture's longer side first; fall back to the other side when
      // that overshoots.
      if (pictureWidth > pictureHeight) {
        width = areaWidth;
        height = truncated(areaWidth / aspect);
        if (height > areaHeight) {
          height = areaHeight;
          width = truncated(areaHeight * aspect);
        }
      } else {
        height = areaHeight;
        width = truncated(areaHeight * aspect);
        if (width > areaWidth) {
          width = areaWidth;
          height = truncated(areaWidth / aspect);
        }
      }
    } else {
      width = areaWidth;
      height = areaHeight;
    }
  }
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

} // namespace lantavue
