#pragma once

#include <functional>
#include <string>

namespace lantavue {

// A file beside the program: the program's path with its extension replaced, or
// added when it has none ("/opt/lantavue/lantavue" keeps "lantavue.ini").
std::string besideProgram(const std::string& programPath, const std::string& extension);

// The environment variables that decide where per-user settings live.
struct ConfigEnvironment {
  std::string xdgConfigHome; // empty when unset
  std::string home;
};

// The settings file: beside the program while its folder is writable; otherwise, as after a
// system-wide install, "$XDG_CONFIG_HOME/<name>/<name>.ini", where a missing or relative
// XDG_CONFIG_HOME means "$HOME/.config" and <name> is the program file's name.
std::string settingsPathFor(const std::string& programPath, bool programFolderWritable,
                            const ConfigEnvironment& env);

// Whether this process may create files in the folder.
bool folderWritable(const std::string& folder);

// The settings path for the running program, from the real environment; creates the per-user
// folder when it is the one chosen, so that the first close can write there.
std::string settingsPathOfProgram(const std::string& programPath);

} // namespace lantavue
