// Listing a folder of 100,000 files against reading the bare directory entries.

#include "bench/summary.h"
#include "bench/timing.h"
#include "core/show/folder_scan.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace lantavue::bench {
namespace {

constexpr int kFileCount = 100'000;

// Mostly pictures, in both cases, with a share of names the list must skip.
constexpr std::array<std::string_view, 10> kExtensions = {".jpg", ".bmp", ".png",  ".gif", ".JPG",
                                                          ".jpg", ".txt", ".jpeg", ".db",  ".Png"};

// Tiny files, made on first use and removed at exit.
struct PictureFolder {
  PictureFolder() {
    for (int i = 0; i < kFileCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "pic%06d%s", i, kExtensions[i % kExtensions.size()].data());
      const int fd =
          ::open(folder.file(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, name, 8) != 8 || ::close(fd) != 0)
        throw std::system_error(errno, std::generic_category(), "Cannot make test files");
    }
  }
  test::ScratchFolder folder;
};

const std::string& pictureFolder() {
  static const PictureFolder made;
  return made.folder.path();
}

void BM_ListPictureFiles(benchmark::State& state) {
  const std::string& path = pictureFolder();
  std::size_t count = 0;
  for (auto _ : state) {
    const std::vector<std::string> names = listPictureFiles(path);
    count = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["pictures"] = static_cast<double>(count);
  state.SetItemsProcessed(state.iterations() * kFileCount);
}

// The floor: the directory entries themselves, with nothing kept.
void BM_ReadDirectory(benchmark::State& state) {
  const std::string& path = pictureFolder();
  for (auto _ : state) {
    std::size_t count = 0;
    if (DIR* dir = opendir(path.c_str())) {
      while (readdir(dir))
        ++count;
      closedir(dir);
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kFileCount);
}

BENCHMARK(BM_ListPictureFiles)->Apply(wallClock)->Iterations(20);
BENCHMARK(BM_ReadDirectory)->Apply(wallClock)->Iterations(20);

[[maybe_unused]] const bool kCompared =
    limitTime("BM_ListPictureFiles", 1.0) && compareWith("BM_ListPictureFiles", "BM_ReadDirectory");

} // namespace
} // namespace lantavue::bench
