#pragma once

#include <string>
#include <vector>

namespace lantavue {

// What the program was asked to do on its command line: lantavue [--help | --version | PATH].
struct CommandLine {
  enum class Action { Start, Help, Version, Error };
  Action action = Action::Start;
  std::string path;  // Start: the PATH made absolute and normalised; empty when none was given
  std::string error; // Error: what was wrong, for standard error
};

// `arguments` excludes the program name; `workingFolder` makes a relative PATH absolute.
// "--" ends the options, so a file whose name begins with "-" can still be given.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::string& workingFolder);

// The text --help prints.
std::string usageText(const std::string& programName);

// What a PATH names on disk when the program starts.
enum class PathType { Missing, Folder, File };

// What the window opens at start. A folder is chosen as through the folder browser; a picture
// chooses its folder and then shows that picture; a playlist is opened as Open Playlist does.
struct StartTarget {
  enum class Kind { None, Folder, Picture, Playlist };
  Kind kind = Kind::None;
  std::string path;    // Folder: the folder; Picture: its folder; Playlist: the playlist file
  std::string picture; // Picture: its file name in that folder
};

// A folder is a folder and a .lst file a playlist; any other existing file is a picture, whose
// folder is listed. A missing path is a picture by its extension, or else taken as a folder, so
// that a path that cannot be used meets the folder command's own messages.
StartTarget startTargetFor(const std::string& absolutePath, PathType type);

PathType pathTypeOf(const std::string& path);

} // namespace lantavue
