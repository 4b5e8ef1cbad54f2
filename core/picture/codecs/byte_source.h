#pragma once

#include "core/files/regular_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lantavue {

// A picture's bytes as a reader takes them: in order, and only as far as the picture needs,
// so a file is read once, header first, and never past the end of its picture. The total size
// lets a reader weigh what a header claims against the data that could back it.
class ByteSource {
public:
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Every byte the source holds, read or not.
  std::uint64_t size() const { return size_; }

  // The next bytes, at least one and at most `most`, valid until the next call; empty at the
  // end. Throws LantavueError when the file cannot be read.
  std::span<const std::uint8_t> next(std::size_t most) {
    if (window_.empty())
      window_ = fetch();
    const std::span<const std::uint8_t> out = window_.first(std::min(most, window_.size()));
    window_ = window_.subspan(out.size());
    return out;
  }
  // Copies `length` bytes to `out`; fewer only at the end.
  std::size_t read(std::uint8_t* out, std::size_t length);
  // Passes over `length` bytes; fewer only at the end.
  std::uint64_t skip(std::uint64_t length);

protected:
  explicit ByteSource(std::uint64_t size) : size_(size) {}
  // The next block of bytes, empty at the end.
  virtual std::span<const std::uint8_t> fetch() = 0;

private:
  std::uint64_t size_;
  std::span<const std::uint8_t> window_;
};

// Bytes already in memory, handed out without copying.
class MemorySource final : public ByteSource {
public:
  explicit MemorySource(std::span<const std::uint8_t> bytes)
      : ByteSource(bytes.size()), rest_(bytes) {}

protected:
  std::span<const std::uint8_t> fetch() override;

private:
  std::span<const std::uint8_t> rest_;
};

// A regular file read in blocks, never past the size it had when opened: a small first block
// for the header, larger ones after it.
class FileSource final : public ByteSource {
public:
  explicit FileSource(RegularFile file);

protected:
  std::span<const std::uint8_t> fetch() override;

private:
  RegularFile file_;
  std::uint64_t left_;
  std::vector<std::uint8_t> buffer_;
};

} // namespace lantavue
