#include "app/app_paths.h"

namespace lantavue {

std::string besideProgram(const std::string& programPath, const std::string& extension) {
  const auto slash = programPath.find_last_of('/');
  const auto dot = programPath.find_last_of('.');
  // The dot must come after the file name's first character: in "/opt/.tool" the slash is at 4 and
  // the dot at 5, so nothing is cut. A dot in a folder name, as in "/v1.2/tool", does not count
  // either.
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? programPath.substr(0, dot) : programPath) + extension;
}

} // namespace lantavue
