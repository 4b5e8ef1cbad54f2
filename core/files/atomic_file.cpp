#include "core/files/atomic_file.h"

#include "core/base/error.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace lantavue {

namespace {

namespace fs = std::filesystem;

struct WriteFailed {};

using Pieces = std::span<const std::string_view>;

// The file the bytes end up in: a chain of symbolic links is followed to its end, whether
// or not that end exists yet, so a settings file linked from elsewhere stays linked.
std::string resolvedTarget(const std::string& path) {
  std::string current = path;
  for (int links = 0; links < 40; ++links) { // the kernel's own bound on links in a path
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return current;
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error)
      throw WriteFailed{};
    current = (target.is_relative() ? fs::path(current).parent_path() / target : target).string();
  }
  throw WriteFailed{};
}

fs::path folderOf(const std::string& target) {
  const fs::path folder = fs::path(target).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The temporary's name while it has one. It is the same for every save of a target, so a
// save cut short after naming its temporary leaves a file that the next save removes.
std::string temporaryNameFor(const std::string& target) {
  std::string name = ".";
  name += fs::path(target).filename().string();
  name += ".lantavue-tmp";
  return (folderOf(target) / name).string();
}

// The pieces in order, as many at a time as one writev takes; a short write resumes where it
// stopped.
void writeAll(int fd, Pieces pieces) {
  std::array<iovec, 1024> batch; // IOV_MAX on Linux
  std::size_t next = 0;          // the first piece not wholly written
  std::size_t offset = 0;        // how much of it is
  while (next < pieces.size()) {
    std::size_t count = 0;
    for (std::size_t i = next; i < pieces.size() && count < batch.size(); ++i) {
      const std::string_view piece = pieces[i].substr(i == next ? offset : 0);
      if (!piece.empty())
        batch[count++] = iovec{const_cast<char*>(piece.data()), piece.size()};
    }
    if (count == 0)
      return;
    const ssize_t written = ::writev(fd, batch.data(), static_cast<int>(count));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      throw WriteFailed{};
    auto left = static_cast<std::size_t>(written);
    while (next < pieces.size() && left >= pieces[next].size() - offset) {
      left -= pieces[next].size() - offset;
      offset = 0;
      ++next;
    }
    offset += left;
  }
}

// The new file takes the old one's owner, group and permission bits. Only root may give a file
// to another owner; anyone else is refused (EPERM) and keeps the file as their own save would.
// The owner goes first, as a change of owner clears the set-ID bits.
void fill(int fd, Pieces pieces, const struct stat* existing) {
  if (existing) {
    if (::fchown(fd, existing->st_uid, existing->st_gid) != 0 && errno != EPERM)
      throw WriteFailed{};
    if (::fchmod(fd, existing->st_mode & 07777) != 0)
      throw WriteFailed{};
  }
  writeAll(fd, pieces);
  if (::fsync(fd) != 0)
    throw WriteFailed{};
}

// Gives a complete unnamed temporary its name; false when the system cannot (no /proc).
bool linkUnnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) // a save of the same file cut short, or running beside this one
      return false;
    ::unlink(name.c_str());
  }
  return false;
}

// The temporary while it is open or named; closed and removed unless it became the target.
struct Temporary {
  int fd = -1;
  std::string name;

  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    close();
    if (!name.empty())
      ::unlink(name.c_str());
  }
  bool close() {
    const bool closed = fd < 0 || ::close(fd) == 0;
    fd = -1;
    return closed;
  }
};

// The rename is only durable once the folder's entry is on disk; a failure here
// cannot undo the write, so it is not reported.
void syncFolder(const std::string& target) {
  const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void replace(const std::string& path, Pieces pieces) {
  const std::string target = resolvedTarget(path);
  struct stat existing;
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // Like Windows, a file the user may not write is not replaced behind their back.
  if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
    throw WriteFailed{};
  const struct stat* old = exists ? &existing : nullptr;
  const std::string name = temporaryNameFor(target);
  Temporary temporary;
  temporary.fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (temporary.fd >= 0) {
    fill(temporary.fd, pieces, old);
    if (linkUnnamed(temporary.fd, name))
      temporary.name = name;
    else
      temporary.close();
  }
  if (temporary.name.empty()) {
    ::unlink(name.c_str()); // left by a save cut short
    temporary.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temporary.fd < 0)
      throw WriteFailed{};
    temporary.name = name;
    fill(temporary.fd, pieces, old);
  }
  if (!temporary.close() || ::rename(name.c_str(), target.c_str()) != 0)
    throw WriteFailed{};
  temporary.name.clear();
  syncFolder(target);
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  writeFileAtomically(path, Pieces(&bytes, 1));
}

void writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces) {
  try {
    replace(path, pieces);
  } catch (const WriteFailed&) {
    throw LantavueError("Unable to write to " + path);
  }
}

} // namespace lantavue
