#include "core/app/app_paths.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace lantavue {

namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string homeFolder() {
  std::string home = environmentValue("HOME");
  if (home.empty())
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
      home = entry->pw_dir;
  return home;
}

} // namespace

std::string besideProgram(const std::string& programPath, const std::string& extension) {
  const auto slash = programPath.find_last_of('/');
  const auto dot = programPath.find_last_of('.');
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? programPath.substr(0, dot) : programPath) + extension;
}

std::string settingsPathFor(const std::string& programPath, bool programFolderWritable,
                            const ConfigEnvironment& env) {
  const std::string beside = besideProgram(programPath, ".ini");
  if (programFolderWritable)
    return beside;
  // Relative values are to be ignored, as the base-directory rules say.
  const std::string configHome = env.xdgConfigHome.starts_with('/')
                                     ? env.xdgConfigHome
                                     : (env.home == "/" ? "" : env.home) + "/.config";
  const std::string base = besideProgram(fileNameOf(programPath), "");
  return configHome + "/" + base + "/" + fileNameOf(beside);
}

bool folderWritable(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string settingsPathOfProgram(const std::string& programPath) {
  const std::string path = settingsPathFor(programPath, folderWritable(folderOf(programPath)),
                                           {environmentValue("XDG_CONFIG_HOME"), homeFolder()});
  if (path != besideProgram(programPath, ".ini")) {
    // A folder that cannot be made shows up later as the close's own write error.
    std::error_code ignored;
    std::filesystem::create_directories(folderOf(path), ignored);
  }
  return path;
}

} // namespace lantavue
