#pragma once

namespace lantavue {

// Where a picture is drawn inside the picture area, in area coordinates.
struct DrawRect {
  int x, y, width, height;

  bool operator==(const DrawRect&) const = default;
};

// Centres the picture in the area. It keeps its own size unless it is larger than the area or
// `stretch` is on; then it is scaled to fit the area, keeping its aspect ratio.
DrawRect drawingRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight,
                     bool stretch);

} // namespace lantavue
