#pragma once

#include <cstdint>
#include <string>

namespace lantavue {

// A file opened for reading that is known to be a regular file. The open cannot block
// (O_NONBLOCK: a FIFO without a writer or a device would otherwise stall it), and fstat then
// refuses anything else, so a FIFO or /dev/zero under a picture's or a settings file's name is
// never read. The descriptor is closed with the object.
class RegularFile {
public:
  enum class Failure { None, CannotOpen, NotRegular };

  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  Failure failure() const { return failure_; }
  int fd() const { return fd_; }
  // The size when the file was opened.
  std::uint64_t size() const { return size_; }
  // Hands the descriptor (or -1) to the caller, who then closes it.
  int release();

private:
  int fd_ = -1;
  Failure failure_ = Failure::None;
  std::uint64_t size_ = 0;
};

} // namespace lantavue
