#include "core/show/file_lookup.h"

#include "core/base/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>

namespace lantavue {

namespace {

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/')
    return folder + name;
  return folder + '/' + name;
}

std::string FileLookup::find(const std::string& folder, const std::string& name) {
  std::string path = joinPath(folder, name);
  if (isPlainFile(path))
    return path;
  if (const std::string* match = caseInsensitiveMatch(folder, name)) {
    path = joinPath(folder, *match);
    if (isPlainFile(path))
      return path;
  }
  return {};
}

const std::string* FileLookup::caseInsensitiveMatch(const std::string& folder,
                                                    const std::string& name) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0)
    return nullptr;
  const bool fresh = folder == indexedFolder_ && st.st_mtim.tv_sec == indexedTime_.tv_sec &&
                     st.st_mtim.tv_nsec == indexedTime_.tv_nsec;
  if (!fresh) {
    byLoweredName_.clear();
    indexedFolder_ = folder;
    indexedTime_ = st.st_mtim;
    if (DIR* dir = opendir(folder.c_str())) {
      while (const dirent* entry = readdir(dir))
        byLoweredName_.emplace(lowerAscii(entry->d_name), entry->d_name);
      closedir(dir);
    }
  }
  const auto it = byLoweredName_.find(lowerAscii(name));
  return it == byLoweredName_.end() ? nullptr : &it->second;
}

} // namespace lantavue
