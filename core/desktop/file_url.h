#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// The file:// URL of a path kept as bytes. Every byte that may not stand in a URL's path as it
// is (a space, "%", "#", "?", control bytes and every byte above 127) is written %HH, so a name
// that is not valid UTF-8 keeps its exact bytes. A path that is not absolute is taken from
// `workingFolder`, as opening the file would take it.
std::string fileUrl(std::string_view path, std::string_view workingFolder);

} // namespace lantavue
