#include "platform/file_rename.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace lantavue {

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  // The no-replace rename refuses a file's own name as taken, so that case is answered here.
  if (std::filesystem::path(from).lexically_normal() ==
      std::filesystem::path(to).lexically_normal()) {
    struct stat st;
    return ::lstat(from.c_str(), &st) == 0;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace lantavue
