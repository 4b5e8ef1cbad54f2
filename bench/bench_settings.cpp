// The settings file at start (readSettings) and close (writeSettings): the program's own file of
// eight keys, and settings files of 50 and 200 MB shared with other programs, whose time and
// memory must grow no faster than their size. Each large subject has one untimed round first:
// the first 200 MB a process reads or writes through fresh memory or fresh page cache costs the
// kernel (and on a virtual machine, the host) far more than any later round.

#include "bench/peak_memory.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "core/app/settings_file.h"
#include "core/files/atomic_file.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <unistd.h>

namespace lantavue::bench {
namespace {

constexpr const char* kOwnSection = "[Lantavue]\r\nInterval=7\r\nFolder=/home/user/Pictures\r\n"
                                    "Count=3\r\nIgnore=1\r\nStretch=0\r\nBackground=clNavy\r\n"
                                    "Swap=0\r\n";

// Sections of other programs, 40 keys each with a comment and a blank line after, one key in
// ten with text beyond ASCII, and the program's own section about the middle.
std::string makeSettingsText(std::size_t size) {
  std::string text;
  text.reserve(size + 4096);
  text += "; Settings shared by many programs\r\n";
  char line[128];
  bool own = false;
  for (int section = 0; text.size() < size; ++section) {
    if (!own && text.size() >= size / 2) {
      text += std::string(kOwnSection) + "\r\n";
      own = true;
    }
    std::snprintf(line, sizeof line, "[Program%06d]\r\n", section);
    text += line;
    for (int key = 0; key < 40; ++key) {
      std::snprintf(line, sizeof line, "Key%02d=value %d of section %d%s\r\n", key, key, section,
                    key % 10 == 0 ? ", Grüße" : "");
      text += line;
    }
    text += "; written by hand\r\n\r\n";
  }
  return text;
}

// The file of that many MiB (0: the program's own), made on first use.
const std::string& settingsFile(int mebibytes) {
  static test::ScratchFolder folder;
  static std::map<int, std::string> paths;
  auto [found, added] = paths.try_emplace(mebibytes);
  if (added) {
    found->second = folder.file("lantavue-" + std::to_string(mebibytes) + ".ini");
    writeFileAtomically(found->second, mebibytes == 0 ? std::string(kOwnSection)
                                                      : makeSettingsText(mebibytes << 20));
  }
  return found->second;
}

// Time and memory above what the process held before, against a bound linear in the size.
void reportPeak(benchmark::State& state, const PeakMemory& peak, int mebibytes) {
  state.counters["peak_MiB"] = peak.extraBytes() / (1 << 20);
  state.counters["limit_MiB"] = 2.0 * mebibytes;
}

void BM_OpenSettings(benchmark::State& state) {
  const int mebibytes = static_cast<int>(state.range(0));
  const std::string& path = settingsFile(mebibytes);
  readSettings(path); // untimed first round: see the top of the file
  const PeakMemory peak;
  for (auto _ : state) {
    const SettingsRead read = readSettings(path);
    if (read.values.Interval != 7 || read.values.Background != 0x00800000) // clNavy
      state.SkipWithError("The settings read back differ");
  }
  if (mebibytes > 0)
    reportPeak(state, peak, mebibytes);
}

// The close writes the same values, so every iteration replaces the file with equal bytes.
void BM_CloseSettings(benchmark::State& state) {
  const int mebibytes = static_cast<int>(state.range(0));
  const std::string& path = settingsFile(mebibytes);
  const SettingsValues values = readSettings(path).values;
  // The benchmarks before leave the disk much to write back (100,000 new files among it), which
  // a flush would wait for; a program closes on a disk that has settled.
  ::sync();
  writeSettings(path, values); // untimed first round
  const PeakMemory peak;
  for (auto _ : state)
    writeSettings(path, values);
  if (mebibytes > 0)
    reportPeak(state, peak, mebibytes);
}

BENCHMARK(BM_OpenSettings)->Apply(wallClock)->Arg(0)->Iterations(20);
BENCHMARK(BM_CloseSettings)->Apply(wallClock)->Arg(0)->Iterations(20);
BENCHMARK(BM_OpenSettings)->Apply(wallClock)->Arg(50)->Arg(200)->Iterations(3);
BENCHMARK(BM_CloseSettings)->Apply(wallClock)->Arg(50)->Arg(200)->Iterations(3);

// A file four times the size may take at most six times as long: room for the caches and the
// host, where a cost per line that grew with the file would take sixteen.
[[maybe_unused]] const bool kCompared =
    limitTime("BM_OpenSettings/0", 0.005) && limitTime("BM_CloseSettings/0", 0.005) &&
    compareWith("BM_OpenSettings/200", "BM_OpenSettings/50", 6.0) &&
    compareWith("BM_CloseSettings/200", "BM_CloseSettings/50", 6.0) &&
    limitCounter("BM_OpenSettings/200", "peak_MiB", "limit_MiB") &&
    limitCounter("BM_CloseSettings/200", "peak_MiB", "limit_MiB");

} // namespace
} // namespace lantavue::bench
