#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lantavue {

class TaskRunner;

// A regular file's bytes mapped for reading, private to the process, so a large file is read
// without copying it into fresh memory. Should the file shrink while it is mapped (another
// program truncating it where it stands), the pages past its new end read as zeros instead of
// stopping the program with SIGBUS.
class MappedFile {
public:
  // The first `size` bytes of the open file; nullopt when the system will not map them.
  static std::optional<MappedFile> map(int fd, std::size_t size);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {data_, size_}; }

private:
  friend void releaseInBackground(MappedFile mapping, TaskRunner& runner);
  MappedFile(const char* data, std::size_t size, int slot, int file);
  void release();

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  int slot_ = -1; // in the table the SIGBUS handler looks in
  int file_ = -1; // the mapping's own reference to the file
};

// Unmaps the file at once and lets go of the last reference to it on the runner, by default a
// thread kept for it. When the file was replaced since it was mapped, that frees the file's
// pages in the system's cache there and then, over a millisecond for a few megabytes, which
// the caller need not wait for; the unmapping itself costs little.
void releaseInBackground(MappedFile mapping);
void releaseInBackground(MappedFile mapping, TaskRunner& runner);

} // namespace lantavue
