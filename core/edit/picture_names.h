#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// An entry of the picture list is an optional rotation marker ('~', '+' or '%') followed by
// the file name; only the first character can be a marker.
std::string_view withoutMarker(std::string_view entry);

// The extension of a name: from its last dot to the end, dot included, provided no '/' follows
// that dot; otherwise empty.
std::string_view nameExtension(std::string_view name);

} // namespace lantavue
