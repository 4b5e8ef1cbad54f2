#include "show/rotation_marker.h"

namespace lantavue {

MarkedName splitMarker(std::string_view entry) {
  if (!entry.empty())
    for (const RotationMarker& m : kRotationMarkers)
      if (entry.front() == m.marker)
        return {m.degrees, entry.substr(1)};
  return {0, entry};
}

} // namespace lantavue
