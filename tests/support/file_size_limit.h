#pragma once

#include <csignal>
#include <sys/resource.h>

namespace lantavue::test {

// Limits the size of the files this process writes while it lives, so a write past the limit
// fails (with EFBIG, the signal ignored) halfway through its bytes.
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
