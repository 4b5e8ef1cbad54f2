#include "platform/atomic_file.h"

#include "platform/error.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lantavue {

namespace {

struct WriteFailed {};

// The file the bytes end up in: the target of a symbolic link rather than the link,
// so a settings file linked from elsewhere stays linked.
std::string resolvedTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Creates a temporary next to the target with a name nobody else holds (O_EXCL).
int createTemporary(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path targetPath(target);
  const std::filesystem::path folder =
      targetPath.has_parent_path() ? targetPath.parent_path() : std::filesystem::path(".");
  const std::string stem =
      "." + targetPath.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = (folder / (stem + std::to_string(counter++))).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
      return fd;
    if (errno != EEXIST)
      break;
  }
  temporary.clear();
  throw WriteFailed{};
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      throw WriteFailed{};
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The rename is only durable once the folder's entry is on disk; a failure here
// cannot undo the write, so it is not reported.
void syncFolder(const std::string& target) {
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void replaceFile(const std::string& target, std::string_view bytes, std::string& temporary) {
  struct stat existing;
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // Like Windows, a file the user may not write is not replaced behind their back.
  if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
    throw WriteFailed{};

  const int fd = createTemporary(target, temporary);
  try {
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
      throw WriteFailed{};
    writeAll(fd, bytes);
    if (::fsync(fd) != 0)
      throw WriteFailed{};
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
    throw WriteFailed{};
  temporary.clear();
  syncFolder(target);
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temporary;
  try {
    replaceFile(resolvedTarget(path), bytes, temporary);
  } catch (const WriteFailed&) {
    if (!temporary.empty())
      ::unlink(temporary.c_str());
    throw LantavueError("Unable to write to " + path);
  }
}

} // namespace lantavue
