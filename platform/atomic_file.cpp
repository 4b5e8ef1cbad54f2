#include "platform/atomic_file.h"

#include "platform/error.h"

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

using Pieces = std::span<const std::string_view>;

// The pieces in order, as many at a time as one writev takes; a short write resumes where it
// stopped.
void writeAll(int fd, Pieces pieces) {
  std::array<iovec, 1024> batch; // IOV_MAX on Linux
  std::size_t next = 0;   // the first piece not wholly written
  std::size_t offset = 0; // how much of it is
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

// Fills the temporary and flushes it to disk; closes it on failure.
void fill(int fd, Pieces bytes, const struct stat* existing) {
  try {
    if (existing && ::fchmod(fd, existing->st_mode & 07777) != 0)
      throw WriteFailed{};
    writeAll(fd, bytes);
    if (::fsync(fd) != 0)
      throw WriteFailed{};
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// Gives a complete unnamed temporary its name; false when the system cannot (no /proc).
bool nameUnnamed(int fd, const std::string& name) {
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

// The bytes in a complete temporary named `temporary`, written without a name where the
// file system allows.
void writeTemporary(const std::string& target, Pieces bytes, const struct stat* existing,
                    std::string& temporary) {
  const std::string name = temporaryNameFor(target);
  const int unnamed = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (unnamed >= 0) {
    fill(unnamed, bytes, existing);
    const bool named = nameUnnamed(unnamed, name);
    if (::close(unnamed) != 0)
      throw WriteFailed{};
    if (named) {
      temporary = name;
      return;
    }
  }
  ::unlink(name.c_str()); // left by a save that was cut short
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    throw WriteFailed{};
  temporary = name;
  fill(fd, bytes, existing);
  if (::close(fd) != 0)
    throw WriteFailed{};
}

// The rename is only durable once the folder's entry is on disk; a failure here
// cannot undo the write, so it is not reported.
void syncFolder(const std::string& target) {
  const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void replaceFile(const std::string& target, Pieces bytes, std::string& temporary) {
  struct stat existing;
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // Like Windows, a file the user may not write is not replaced behind their back.
  if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
    throw WriteFailed{};

  writeTemporary(target, bytes, exists ? &existing : nullptr, temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    throw WriteFailed{};
  temporary.clear();
  syncFolder(target);
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  writeFileAtomically(path, Pieces(&bytes, 1));
}

void writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces) {
  std::string temporary;
  try {
    replaceFile(resolvedTarget(path), pieces, temporary);
  } catch (const WriteFailed&) {
    if (!temporary.empty())
      ::unlink(temporary.c_str());
    throw LantavueError("Unable to write to " + path);
  }
}

} // namespace lantavue
