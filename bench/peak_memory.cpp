#include "bench/peak_memory.h"

#include <fstream>
#include <string>

namespace lantavue::bench {

namespace {

// A line "Name:   1234 kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(name + ":"))
      return std::stod(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

} // namespace

PeakMemory::PeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
  start_ = statusBytes("VmRSS");
}

double PeakMemory::extraBytes() const {
  return statusBytes("VmHWM") - start_;
}

} // namespace lantavue::bench
