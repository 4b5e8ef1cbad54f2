#pragma once

namespace lantavue::bench {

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
