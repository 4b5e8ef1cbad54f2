#pragma once

#include <cstddef>
#include <string>

namespace lantavue::bench {

// The references for reading a file: the bytes into a string through a stream, as a simple
// program reads a file whole, and read(2) at the file's size into fresh memory, the floor.
std::string readWithStream(const std::string& path);
std::size_t readAtSize(const std::string& path);

// The process's memory high-water mark, reset to what it holds now (Linux clear_refs); the
// peak above that mark is read back in bytes.
class PeakMemory {
public:
  PeakMemory();
  double extraBytes() const;

private:
  double start_ = 0;
};

} // namespace lantavue::bench
