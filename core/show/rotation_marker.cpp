#include "core/show/rotation_marker.h"

namespace lantavue {

MarkedName splitMarker(std::string_view entry) {
  if (!entry.empty())
    for (const RotationMarker& m : kRotationMarkers)
      if (entry.front() == m.marker)
        return {m.degrees, entry.substr(1)};
  return {0, entry};
}

namespace {

// The entry with the turn its marker records moved on by quarterTurns (clockwise positive).
std::string withTurn(std::string_view entry, int quarterTurns) {
  const MarkedName marked = splitMarker(entry);
  const int turns = ((marked.degrees / 90 + quarterTurns) % 4 + 4) % 4;
  const int degrees = turns == 3 ? -90 : turns * 90;
  std::string result;
  for (const RotationMarker& m : kRotationMarkers)
    if (m.degrees == degrees)
      result += m.marker;
  result += marked.name;
  return result;
}

} // namespace

std::string markerAfterClockwiseTurn(std::string_view entry) {
  return withTurn(entry, 1);
}

std::string markerAfterAnticlockwiseTurn(std::string_view entry) {
  return withTurn(entry, -1);
}

std::string withoutRotation(std::string_view entry) {
  for (const char marker : {'~', '+', '%'})
    if (!entry.empty() && entry.front() == marker)
      entry.remove_prefix(1);
  return std::string(entry);
}

} // namespace lantavue
