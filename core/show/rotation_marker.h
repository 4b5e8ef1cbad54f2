#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lantavue {

// A list entry may begin with one character that records how far its picture is turned; the
// picture file itself is never changed. The display reads the marker; the rotate commands put
// it on and take it off through the same table.
struct RotationMarker {
  char marker;
  int degrees; // clockwise
};

inline constexpr std::array<RotationMarker, 3> kRotationMarkers{{
    {'~', 90},
    {'+', 180},
    {'%', -90},
}};

// An entry's text taken apart: the turn its marker records (0 without one) and the file name.
struct MarkedName {
  int degrees = 0;
  std::string_view name;
};

// Only the first character is examined: an entry carries one marker at most.
MarkedName splitMarker(std::string_view entry);

// The entry after its picture is turned once more by a quarter turn, clockwise or not: the marker
// moves round none, "~", "+", "%" and back, put in front, changed or removed as the turns add up.
std::string markerAfterClockwiseTurn(std::string_view entry);
std::string markerAfterAnticlockwiseTurn(std::string_view entry);

// Undo Rotation's strip: a leading "~", then a leading "+", then a leading "%" are removed in that
// order, so one marker goes, and "~+x.jpg" becomes "x.jpg".
std::string withoutRotation(std::string_view entry);

} // namespace lantavue
