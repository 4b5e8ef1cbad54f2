#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// A field of the probe's tab-separated lines: a tab, a line break or a backslash in a file
// name would break the line apart, so they become \t, \n, \r and \\; other control bytes and
// bytes that are not part of a UTF-8 character become \xHH (two lower-case hex digits).
std::string escapeProbeField(std::string_view bytes);

} // namespace lantavue
