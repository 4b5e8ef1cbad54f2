#pragma once

#include <csignal>
#include <sys/resource.h>

namespace lantavue::test {

// Files may grow to `bytes` only while it lives; a write past it fails with EFBIG part-way,
// like a disk that fills up in the middle of a save.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  void (*previousHandler_)(int);
  rlimit previous_{};
};

} // namespace lantavue::test
