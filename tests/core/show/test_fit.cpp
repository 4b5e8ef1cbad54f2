#include "core/show/fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lantavue {

void PrintTo(const DrawRect& r, std::ostream* os) {
  *os << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
}

namespace {

struct FitCase {
  const char* what;
  int pictureWidth, pictureHeight, areaWidth, areaHeight;
  bool stretch;
  DrawRect expected;
};

const FitCase kCases[] = {
    {"small picture keeps its size, centred", 100, 50, 400, 300, false, {150, 125, 100, 50}},
    {"odd leftover rounds the offset down", 101, 51, 400, 300, false, {149, 124, 101, 51}},
    {"small picture stretched to the area's width", 100, 50, 400, 300, true, {0, 50, 400, 200}},
    {"wide picture shrunk", 800, 400, 400, 300, false, {0, 50, 400, 200}},
    {"wide picture stretched", 800, 400, 400, 300, true, {0, 50, 400, 200}},
    {"tall picture shrunk", 300, 600, 400, 300, false, {125, 0, 150, 300}},
    {"tall picture stretched", 300, 600, 400, 300, true, {125, 0, 150, 300}},
    {"only taller than the area", 200, 600, 400, 300, false, {150, 0, 100, 300}},
    {"height truncated, not rounded", 3, 2, 400, 300, true, {0, 17, 400, 266}},
    {"wide picture limited by the area's height", 500, 450, 400, 300, false, {33, 0, 333, 300}},
    {"tall picture limited by the area's width", 90, 100, 100, 300, true, {0, 94, 100, 111}},
    {"exact fit keeps its size", 400, 300, 400, 300, false, {0, 0, 400, 300}},
    {"exact fit stretched stays exact", 400, 300, 400, 300, true, {0, 0, 400, 300}},
    {"one pixel stretched to a square", 1, 1, 400, 300, true, {50, 0, 300, 300}},
    {"empty picture stretched fills the area", 0, 0, 400, 300, true, {0, 0, 400, 300}},
    {"zero-wide picture taller than the area fills it", 0, 500, 400, 300, false, {0, 0, 400, 300}},
    {"empty picture unstretched stays empty", 0, 0, 400, 300, false, {200, 150, 0, 0}},
    {"tiny area", 640, 480, 1, 1, false, {0, 0, 1, 0}},
    {"tiny area, flat picture", 1000, 10, 3, 3, false, {0, 1, 3, 0}},
};

TEST(DrawingRect, PlacesThePictureInTheArea) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drawingRect(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight, c.stretch),
              c.expected);
  }
}

} // namespace
} // namespace lantavue
