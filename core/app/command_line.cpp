#include "core/app/command_line.h"

#include "core/base/ascii_case.h"
#include "core/picture/picture_types.h"

#include <algorithm>
#include <sys/stat.h>

namespace lantavue {

namespace {

// Resolves "." and ".." by name, keeps "/" as the root and drops trailing slashes, as the
// folder command keeps PictureFolder.
std::string normalised(const std::string& absolutePath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= absolutePath.size()) {
    std::size_t end = absolutePath.find('/', start);
    if (end == std::string::npos)
      end = absolutePath.size();
    const std::string part = absolutePath.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts)
    result += "/" + part;
  return result.empty() ? "/" : result;
}

std::string lowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  return lowerAscii(path.substr(dot));
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::string& workingFolder) {
  using Action = CommandLine::Action;
  CommandLine result;
  bool optionsEnded = false;
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      return {Action::Help, {}, {}};
    } else if (!optionsEnded && argument == "--version") {
      return {Action::Version, {}, {}};
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      return {Action::Error, {}, "unknown option '" + argument + "'"};
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1)
    return {Action::Error, {}, "only one PATH can be given"};
  if (paths.size() == 1) {
    if (paths.front().empty())
      return {Action::Error, {}, "the PATH is empty"};
    result.path = normalised(paths.front().front() == '/' ? paths.front()
                                                          : workingFolder + "/" + paths.front());
  }
  return result;
}

std::string usageText(const std::string& programName) {
  return "Usage: " + programName +
         " [PATH]\n"
         "Shows the JPEG, BMP, GIF and PNG pictures of a folder, one at a time.\n"
         "\n"
         "PATH may be a picture folder (its pictures are listed), a picture (its folder is\n"
         "listed and that picture shown) or a playlist file (.lst). Without PATH the viewer\n"
         "starts with an empty list.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n";
}

StartTarget startTargetFor(const std::string& absolutePath, PathType type) {
  using Kind = StartTarget::Kind;
  if (absolutePath.empty())
    return {};
  const std::string extension = lowerExtension(absolutePath);
  if (type != PathType::Folder && extension == ".lst")
    return {Kind::Playlist, absolutePath, {}};
  // A file manager hands over any file of the types the desktop entry names (image/jpeg also
  // covers .jpeg): every existing file lists its folder, and is shown when it is listed.
  if (type == PathType::File ||
      (type == PathType::Missing && pictureTypeOf(absolutePath) != nullptr)) {
    const auto slash = absolutePath.find_last_of('/');
    return {Kind::Picture, slash == 0 ? "/" : absolutePath.substr(0, slash),
            absolutePath.substr(slash + 1)};
  }
  return {Kind::Folder, absolutePath, {}};
}

PathType pathTypeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return PathType::Missing;
  return S_ISDIR(info.st_mode) ? PathType::Folder : PathType::File;
}

} // namespace lantavue
