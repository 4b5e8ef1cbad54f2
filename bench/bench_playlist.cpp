// Saving and loading a playlist of 100,000 entries, against writing and reading its bytes whole.

#include "bench/file_bytes.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "core/files/atomic_file.h"
#include "core/playlist/playlist_file.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace lantavue::bench {
namespace {

constexpr int kEntryCount = 100'000;

// Names of about 30 characters in a few shapes, two in three checked.
PlaylistContents makePlaylist() {
  PlaylistContents contents;
  contents.Folder = "/home/user/Pictures/Holidays 2023";
  contents.Position = kEntryCount / 2;
  contents.Entries.reserve(kEntryCount);
  for (int i = 0; i < kEntryCount; ++i) {
    char name[48];
    switch (i % 3) {
    case 0:
      std::snprintf(name, sizeof name, "IMG_20230815_%06d_beach.jpg", i);
      break;
    case 1:
      std::snprintf(name, sizeof name, "Family reunion %06d (2).JPG", i);
      break;
    default:
      std::snprintf(name, sizeof name, "scan-%06d-grandma-album.bmp", i);
      break;
    }
    contents.addEntry(name, i % 3 != 2);
  }
  return contents;
}

// The playlist and a folder whose file "saved.ini" holds it, both made on first use.
struct SavedPlaylist {
  SavedPlaylist() : contents(makePlaylist()), path(folder.file("saved.ini")) {
    WritePlaylist(path, contents);
  }
  test::ScratchFolder folder;
  PlaylistContents contents;
  std::string path;
};

const SavedPlaylist& savedPlaylist() {
  static const SavedPlaylist saved;
  return saved;
}

// Saving over the file left by the previous save, the usual case, or into a new file.
void BM_WritePlaylist(benchmark::State& state, bool overExisting) {
  const SavedPlaylist& saved = savedPlaylist();
  const std::string path = saved.folder.file("written.ini");
  for (auto _ : state) {
    if (!overExisting) {
      state.PauseTiming();
      std::filesystem::remove(path);
      state.ResumeTiming();
    }
    WritePlaylist(path, saved.contents);
  }
  state.SetItemsProcessed(state.iterations() * kEntryCount);
}

void BM_ReadPlaylist(benchmark::State& state) {
  const SavedPlaylist& saved = savedPlaylist();
  for (auto _ : state) {
    const PlaylistContents contents = ReadPlaylist(saved.path);
    if (contents.Entries.size() != saved.contents.Entries.size())
      state.SkipWithError("The playlist read back has a different length");
    benchmark::DoNotOptimize(contents.Entries.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntryCount);
}

// The floor for saving: the same bytes through the same flushed, atomic replace.
void BM_WriteFileBytes(benchmark::State& state) {
  const SavedPlaylist& saved = savedPlaylist();
  const std::string bytes = readWithStream(saved.path);
  const std::string path = saved.folder.file("bytes.ini");
  for (auto _ : state)
    writeFileAtomically(path, bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The reference for loading: the file's bytes into a string, as a simple program reads it.
void BM_ReadFileBytes(benchmark::State& state) {
  const SavedPlaylist& saved = savedPlaylist();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = readWithStream(saved.path);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The floor for loading: read(2) at the file's size.
void BM_ReadFileAtSize(benchmark::State& state) {
  const SavedPlaylist& saved = savedPlaylist();
  std::size_t size = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(size = readAtSize(saved.path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

BENCHMARK_CAPTURE(BM_WritePlaylist, over_existing, true)->Apply(wallClock)->Iterations(5);
BENCHMARK_CAPTURE(BM_WritePlaylist, new_file, false)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_ReadPlaylist)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_WriteFileBytes)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_ReadFileBytes)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_ReadFileAtSize)->Apply(wallClock)->Iterations(5);

[[maybe_unused]] const bool kCompared =
    limitTime("BM_WritePlaylist/over_existing", 0.5) &&
    limitTime("BM_WritePlaylist/new_file", 0.5) && limitTime("BM_ReadPlaylist", 0.5) &&
    compareWith("BM_WritePlaylist/over_existing", "BM_WriteFileBytes", 2.0) &&
    compareWith("BM_ReadPlaylist", "BM_ReadFileBytes", 2.0) &&
    compareWith("BM_ReadPlaylist", "BM_ReadFileAtSize");

} // namespace
} // namespace lantavue::bench
