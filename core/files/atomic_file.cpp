#include "core/files/atomic_file.h"

#include "core/base/error.h"
#include "core/base/worker_thread.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The pieces in order from `at` on, as many at a time as one pwritev takes; a short write
// resumes where it stopped.
void writeAll(int fd, Pieces pieces, off_t at) {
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
    const ssize_t written = ::pwritev(fd, batch.data(), static_cast<int>(count), at);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      throw WriteFailed{};
    at += written;
    auto left = static_cast<std::size_t>(written);
    while (next < pieces.size() && left >= pieces[next].size() - offset) {
      left -= pieces[next].size() - offset;
      offset = 0;
      ++next;
    }
    offset += left;
  }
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

// The first `size` bytes of one file into another, from the start.
void copyFileStart(int from, int to, off_t size) {
  std::array<char, 1 << 16> buffer;
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      throw WriteFailed{};
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
    writeAll(to, Pieces(&piece, 1), at);
    at += got;
  }
}

// Writes the bytes at `at` and asks the disk to start on them; false when they cannot be written.
// The request is only that, so its failure costs nothing but the head start.
bool writeAndStart(int fd, Pieces pieces, off_t at) {
  off_t size = 0;
  for (const std::string_view piece : pieces)
    size += static_cast<off_t>(piece.size());
  try {
    writeAll(fd, pieces, at);
  } catch (const WriteFailed&) {
    return false;
  }
  if (size > 0)
    ::sync_file_range(fd, at, size, SYNC_FILE_RANGE_WRITE);
  return true;
}

// The thread that writes handed-over bytes while their writer goes on. Never destroyed: a
// writer waits for its own bytes, so none are pending when the program ends.
TaskRunner& writingThread() {
  static WorkerThread& thread = *new WorkerThread;
  return thread;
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

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  try {
    target_ = resolvedTarget(path_);
    struct stat existing;
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    // Like Windows, a file the user may not write is not replaced behind their back.
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target_.c_str(), W_OK) != 0))
      throw WriteFailed{};
    openTemporary(exists ? &existing : nullptr);
  } catch (const WriteFailed&) {
    fail();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  discard();
}

// The writing thread is done with the temporary first: its number may not go to another file
// while a write to it is pending.
void AtomicFileWriter::discard() noexcept {
  waitBehind();
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  temporary_.clear();
}

void AtomicFileWriter::fail() {
  discard();
  throw LantavueError("Unable to write to " + path_);
}

// Without a name where the file system allows; otherwise under the fixed name, which a save
// cut short may have left.
void AtomicFileWriter::openTemporary(const struct stat* existing) {
  fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  unnamed_ = fd_ >= 0;
  if (!unnamed_) {
    const std::string name = temporaryNameFor(target_);
    ::unlink(name.c_str());
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
      throw WriteFailed{};
    temporary_ = name;
  }
  if (existing && ::fchmod(fd_, existing->st_mode & 07777) != 0)
    throw WriteFailed{};
}

void AtomicFileWriter::append(std::span<const std::string_view> pieces) {
  if (!writeAndStart(fd_, pieces, written_))
    fail();
  for (const std::string_view piece : pieces)
    written_ += static_cast<off_t>(piece.size());
}

void AtomicFileWriter::appendBehind(std::span<const std::string_view> pieces) {
  off_t size = 0;
  for (const std::string_view piece : pieces)
    size += static_cast<off_t>(piece.size());
  {
    const std::lock_guard lock(behind_->mutex);
    ++behind_->pending;
  }
  writingThread().post([fd = fd_, at = written_, state = behind_,
                        pieces = std::vector<std::string_view>(pieces.begin(), pieces.end())] {
    const bool written = writeAndStart(fd, pieces, at);
    const std::lock_guard lock(state->mutex);
    state->failed = state->failed || !written;
    if (--state->pending == 0)
      state->settled.notify_all();
  });
  written_ += size;
}

void AtomicFileWriter::waitBehind() noexcept {
  std::unique_lock lock(behind_->mutex);
  behind_->settled.wait(lock, [this] { return behind_->pending == 0; });
}

void AtomicFileWriter::settle() {
  waitBehind();
  if (behind_->failed)
    fail();
}

// Gives the complete unnamed temporary its name. Without /proc it cannot be linked, and its
// bytes go to a named temporary instead.
void AtomicFileWriter::nameTemporary() {
  const std::string name = temporaryNameFor(target_);
  if (linkUnnamed(fd_, name)) {
    temporary_ = name;
    return;
  }
  ::unlink(name.c_str());
  const int named = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (named < 0)
    throw WriteFailed{};
  temporary_ = name;
  const int unnamed = std::exchange(fd_, named);
  struct stat mode;
  const bool copied = ::fstat(unnamed, &mode) == 0 && [&] {
    try {
      copyFileStart(unnamed, named, written_);
      return true;
    } catch (const WriteFailed&) {
      return false;
    }
  }();
  ::close(unnamed);
  if (!copied || ::fchmod(named, mode.st_mode & 07777) != 0 || ::fsync(named) != 0)
    throw WriteFailed{};
}

void AtomicFileWriter::commit() {
  settle();
  try {
    if (::fsync(fd_) != 0)
      throw WriteFailed{};
    if (unnamed_)
      nameTemporary();
    if (::close(std::exchange(fd_, -1)) != 0)
      throw WriteFailed{};
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
      throw WriteFailed{};
  } catch (const WriteFailed&) {
    fail();
  }
  temporary_.clear();
  syncFolder(target_);
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  writeFileAtomically(path, Pieces(&bytes, 1));
}

void writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces) {
  AtomicFileWriter file(path);
  file.append(pieces);
  file.commit();
}

} // namespace lantavue
