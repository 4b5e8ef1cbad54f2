#include "core/show/rotation_marker.h"

#include <gtest/gtest.h>

#include <string>

namespace lantavue {
namespace {

TEST(RotationMarker, QuarterTurnsMoveTheMarkerBothWays) {
  struct Case {
    const char* entry;
    const char* clockwise;
    const char* anticlockwise;
  };
  const Case cases[] = {
      {"pier.png", "~pier.png", "%pier.png"},
      {"~pier.png", "+pier.png", "pier.png"},
      {"+pier.png", "%pier.png", "~pier.png"},
      {"%pier.png", "pier.png", "+pier.png"},
      // Only the leading character is a marker; the rest is the file's own name.
      {"%a%b.jpg", "a%b.jpg", "+a%b.jpg"},
      {"a~b.jpg", "~a~b.jpg", "%a~b.jpg"},
      {"~~a.jpg", "+~a.jpg", "~a.jpg"},
      {"", "~", "%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markerAfterClockwiseTurn(c.entry), c.clockwise) << c.entry;
    EXPECT_EQ(markerAfterAnticlockwiseTurn(c.entry), c.anticlockwise) << c.entry;
  }
}

TEST(RotationMarker, FourTurnsEitherWayComeBackToNoMarker) {
  std::string clockwise = "x.jpg", anticlockwise = "x.jpg";
  const char* const seenClockwise[] = {"~x.jpg", "+x.jpg", "%x.jpg", "x.jpg"};
  const char* const seenAnticlockwise[] = {"%x.jpg", "+x.jpg", "~x.jpg", "x.jpg"};
  for (int i = 0; i < 4; ++i) {
    clockwise = markerAfterClockwiseTurn(clockwise);
    anticlockwise = markerAfterAnticlockwiseTurn(anticlockwise);
    EXPECT_EQ(clockwise, seenClockwise[i]) << "turn " << i + 1;
    EXPECT_EQ(anticlockwise, seenAnticlockwise[i]) << "turn " << i + 1;
  }
  // A turn one way and one the other leave the entry as it was.
  EXPECT_EQ(markerAfterAnticlockwiseTurn(markerAfterClockwiseTurn("x.jpg")), "x.jpg");
}

TEST(RotationMarker, UndoStripsTildeThenPlusThenPercent) {
  struct Case {
    const char* entry;
    const char* undone;
  };
  const Case cases[] = {
      {"+pier.png", "pier.png"}, {"~pier.png", "pier.png"}, {"%pier.png", "pier.png"},
      {"pier.png", "pier.png"},  {"~+x.jpg", "x.jpg"},      {"~+%x.jpg", "x.jpg"},
      {"+%x.jpg", "x.jpg"},      {"%+x.jpg", "+x.jpg"},     {"+~x.jpg", "~x.jpg"},
      {"~~x.jpg", "~x.jpg"},     {"a%b.jpg", "a%b.jpg"},    {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withoutRotation(c.entry), c.undone) << c.entry;
}

} // namespace
} // namespace lantavue
