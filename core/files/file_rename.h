#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace lantavue {

// The system calls a rename is made of, each giving 0 on success or the errno it failed with.
// The real ones are systemRenameCalls(); tests put file systems of their own behind them.
struct RenameCalls {
  // The file on disk behind a name; equal identities are one file.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
  };

  std::function<int(const std::string& from, const std::string& to)> renameNoReplace;
  std::function<int(const std::string& from, const std::string& to)> link;
  std::function<int(const std::string& path)> unlink;
  std::function<int(const std::string& from, const std::string& to)> rename; // may replace
  std::function<int(const std::string& path, Identity& identity)> identify;  // lstat
};

const RenameCalls& systemRenameCalls();

// Moves the file at `from` to `to` unless some other file already has the name `to`: it never
// replaces another file. Renaming an existing file to its own path succeeds and leaves it
// untouched; on a file system that ignores letter case, a new spelling of the same name
// (Pier.JPG to Pier.jpg) takes the new spelling. Returns false on any failure, with nothing
// changed.
bool renameWithoutReplacing(const std::string& from, const std::string& to,
                            const RenameCalls& calls = systemRenameCalls());

} // namespace lantavue
