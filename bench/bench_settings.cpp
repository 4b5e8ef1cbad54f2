// Opening and closing a 200 MB settings file (readSettings at start, writeSettings at close),
// against reading and writing its bytes whole, with the memory each takes above what the
// process held before. Each subject has one untimed round first: the first 200 MB a process
// reads or writes through fresh memory or fresh page cache costs the kernel (and on a virtual
// machine, the host) far more than any later round, whichever subject happens to run first.

#include "core/app/settings_file.h"
#include "bench/file_bytes.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "core/files/atomic_file.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace lantavue::bench {
namespace {

constexpr std::size_t kFileSize = 200u << 20;
constexpr int kOwnSection = 50'000; // about the middle of the file

// Sections of other programs, 40 keys each with a comment and a blank line after, one key in
// ten with text beyond ASCII, and the program's own section among them.
std::string makeSettingsText() {
  std::string text;
  text.reserve(kFileSize + 4096);
  text += "; Settings shared by many programs\r\n";
  char line[128];
  for (int section = 0; text.size() < kFileSize; ++section) {
    if (section == kOwnSection)
      text += "[Lantavue]\r\nInterval=7\r\nFolder=/home/user/Pictures\r\nCount=3\r\nIgnore=1\r\n"
              "Stretch=0\r\nBackground=clNavy\r\nSwap=0\r\n\r\n";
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

struct SettingsFile {
  SettingsFile() : bytes(makeSettingsText()), path(folder.file("lantavue.ini")) {
    writeFileAtomically(path, bytes);
  }
  test::ScratchFolder folder;
  std::string bytes;
  std::string path;
};

const SettingsFile& settingsFile() {
  static const SettingsFile file;
  return file;
}

void reportPeak(benchmark::State& state, const PeakMemory& peak, std::size_t fileSize) {
  state.counters["peak_MiB"] = peak.extraBytes() / (1 << 20);
  state.counters["file_MiB"] = static_cast<double>(fileSize) / (1 << 20);
}

void BM_OpenSettings(benchmark::State& state) {
  const SettingsFile& file = settingsFile();
  readSettings(file.path); // untimed first round: see the top of the file
  const PeakMemory peak;
  for (auto _ : state) {
    const SettingsRead read = readSettings(file.path);
    if (read.values.Interval != 7 || read.values.Background != 0x00800000) // clNavy
      state.SkipWithError("The settings read back differ");
  }
  reportPeak(state, peak, file.bytes.size());
}

// The close writes the same values, so every iteration replaces the file with equal bytes.
void BM_CloseSettings(benchmark::State& state) {
  const SettingsFile& file = settingsFile();
  const SettingsValues values = readSettings(file.path).values;
  writeSettings(file.path, values); // untimed first round
  const PeakMemory peak;
  for (auto _ : state)
    writeSettings(file.path, values);
  reportPeak(state, peak, file.bytes.size());
}

void BM_ReadSettingsBytes(benchmark::State& state) {
  const SettingsFile& file = settingsFile();
  readAtSize(file.path); // untimed first round
  const PeakMemory peak;
  for (auto _ : state)
    benchmark::DoNotOptimize(readAtSize(file.path));
  reportPeak(state, peak, file.bytes.size());
}

void BM_WriteSettingsBytes(benchmark::State& state) {
  const SettingsFile& file = settingsFile();
  writeFileAtomically(file.path, file.bytes); // untimed first round
  for (auto _ : state)
    writeFileAtomically(file.path, file.bytes);
}

BENCHMARK(BM_OpenSettings)->Apply(wallClock)->Iterations(3);
BENCHMARK(BM_ReadSettingsBytes)->Apply(wallClock)->Iterations(3);
BENCHMARK(BM_CloseSettings)->Apply(wallClock)->Iterations(3);
BENCHMARK(BM_WriteSettingsBytes)->Apply(wallClock)->Iterations(3);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_OpenSettings", "BM_ReadSettingsBytes", 2.0) &&
    compareWith("BM_CloseSettings", "BM_WriteSettingsBytes", 2.0);

} // namespace
} // namespace lantavue::bench
