/*
 * Reads a file whole in two ways and measures how far the process's memory peak rises between
 * making a PeakMemory and calling extraBytes.
 */
#include "bench/file_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lantavue::bench {

namespace {

// A line "Name:   1234 kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // stod skips the padding and stops at " kB", so "1234 kB" gives 1263616; a name that is not
    // found gives 0.
    if (line.starts_with(name + ":"))
      return std::stod(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

} // namespace

std::string readWithStream(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t readAtSize(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0)
    throw std::system_error(errno, std::generic_category(), "Cannot read " + path);
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::unique_ptr<char[]> bytes(new char[size]);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.get() + done, size - done);
    // A file that shrank after fstat reads as 0 here, so the count returned can be below size.
    if (got <= 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return done;
}

PeakMemory::PeakMemory() {
  // The temporary stream is closed at the end of this statement, so the peak is reset before VmRSS
  // is read as the start.
  std::ofstream("/proc/self/clear_refs") << "5";
  start_ = statusBytes("VmRSS");
}

double PeakMemory::extraBytes() const {
  return statusBytes("VmHWM") - start_;
}

} // namespace lantavue::bench
