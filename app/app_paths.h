#pragma once

#include <string>

namespace lantavue {

// A file beside the program: the program's path with its extension replaced, or
// added when it has none ("/opt/lantavue/lantavue" keeps "lantavue.ini").
std::string besideProgram(const std::string& programPath, const std::string& extension);

} // namespace lantavue
