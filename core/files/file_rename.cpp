#include "core/files/file_rename.h"

#include "core/base/ascii_case.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lantavue {
namespace {

int errorOf(int result) {
  return result == 0 ? 0 : errno;
}

// How a file system says that it has no no-replace rename at all (ntfs-3g, FAT through FUSE),
// as against refusing this one rename.
bool noReplaceUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// How a file system says that it keeps no second name for a file (FAT), or none more for this one.
bool linksRefused(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

enum class Move { Done, TargetTaken, Failed };

Move moveWithoutReplacing(const std::string& from, const std::string& to,
                          const RenameCalls& calls) {
  const int renamed = calls.renameNoReplace(from, to);
  if (renamed == 0)
    return Move::Done;
  if (renamed == EEXIST)
    return Move::TargetTaken;
  if (!noReplaceUnsupported(renamed))
    return Move::Failed;

  // A second name, which the file system refuses when the name is taken, then the old name gone.
  const int linked = calls.link(from, to);
  if (linked == 0) {
    if (calls.unlink(from) == 0)
      return Move::Done;
    calls.unlink(to); // the name just made, so that the file keeps its old name only
    return Move::Failed;
  }
  if (linked == EEXIST)
    return Move::TargetTaken;
  if (!linksRefused(linked))
    return Move::Failed;

  // Without links the name can only be looked at before an ordinary rename; between the two
  // another program could take it, which these file systems leave no way to rule out.
  RenameCalls::Identity ignored;
  const int looked = calls.identify(to, ignored);
  if (looked == 0)
    return Move::TargetTaken;
  if (looked != ENOENT)
    return Move::Failed;
  return calls.rename(from, to) == 0 ? Move::Done : Move::Failed;
}

// Gives the file behind `from` the spelling `to` of its own name, on a file system that finds
// the one under the other. A rename straight to it is refused as taken, or done by the kernel
// as a no-op (same file), so the file passes through a free hidden name of its folder. When
// `to` is another file, or a second link of this one, rather than its own name, the last move is
// refused and the file goes back.
bool respell(const std::string& from, const std::string& to, const RenameCalls& calls) {
  const std::string folder = from.substr(0, from.rfind('/') + 1);
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string transit = folder + ".lantavue-rename-" + std::to_string(attempt);
    switch (moveWithoutReplacing(from, transit, calls)) {
    case Move::TargetTaken:
      continue;
    case Move::Failed:
      return false;
    case Move::Done:
      if (moveWithoutReplacing(transit, to, calls) == Move::Done)
        return true;
      moveWithoutReplacing(transit, from, calls);
      return false;
    }
  }
  return false;
}

} // namespace

const RenameCalls& systemRenameCalls() {
  static const RenameCalls calls{
      [](const std::string& from, const std::string& to) {
        return errorOf(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
      },
      [](const std::string& from, const std::string& to) {
        return errorOf(::link(from.c_str(), to.c_str()));
      },
      [](const std::string& path) { return errorOf(::unlink(path.c_str())); },
      [](const std::string& from, const std::string& to) {
        return errorOf(std::rename(from.c_str(), to.c_str()));
      },
      [](const std::string& path, RenameCalls::Identity& identity) {
        struct stat st {};
        const int result = errorOf(::lstat(path.c_str(), &st));
        identity = {st.st_dev, st.st_ino};
        return result;
      },
  };
  return calls;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to,
                            const RenameCalls& calls) {
  // The no-replace rename refuses a file's own name as taken, so that case is answered here.
  if (std::filesystem::path(from).lexically_normal() ==
      std::filesystem::path(to).lexically_normal()) {
    RenameCalls::Identity ignored;
    return calls.identify(from, ignored) == 0;
  }
  switch (moveWithoutReplacing(from, to, calls)) {
  case Move::Done:
    return true;
  case Move::Failed:
    return false;
  case Move::TargetTaken:
    break;
  }
  // Perhaps taken by the file itself: the same name in other letter case, on a file system that
  // ignores case (FAT, NTFS mounted to ignore it, case-folded folders). File identities cannot
  // tell, as some FUSE drivers number one file anew for each spelling it is looked up by.
  // A file system that ignores case finds a file under any spelling of its name; only a name
  // that differs from the file's own in the letters A to Z can be the file itself here.
  return equalIgnoringAsciiCase(from, to) && respell(from, to, calls);
}

} // namespace lantavue
