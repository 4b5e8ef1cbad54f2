#include "core/files/volume.h"

#include <cstdio>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace lantavue {

namespace {

// The path itself when it exists, else its nearest existing ancestor.
std::string nearestExisting(std::string path) {
  struct stat st {};
  while (path.size() > 1 && stat(path.c_str(), &st) != 0) {
    const auto slash = path.find_last_of('/');
    path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
  }
  return path;
}

bool isWithin(const std::string& path, const std::string& folder) {
  if (folder == "/")
    return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

bool volumeIsReady(const std::string& absolutePath) {
  struct statvfs info {};
  return statvfs(nearestExisting(absolutePath).c_str(), &info) == 0 && info.f_blocks > 0;
}

std::string mountPointOf(const std::string& absolutePath) {
  std::string best = "/";
  if (FILE* table = setmntent("/proc/self/mounts", "r")) {
    while (const mntent* m = getmntent(table)) {
      const std::string dir = m->mnt_dir;
      if (dir.size() > best.size() && isWithin(absolutePath, dir))
        best = dir;
    }
    endmntent(table);
  }
  return best;
}

std::string insertDiskMessage(const std::string& mountPoint) {
  return "Please insert a disk in drive " + mountPoint + " and try again.";
}

} // namespace lantavue
