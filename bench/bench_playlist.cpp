// Open Playlist and Save Playlist of 100,000 entries as the user waits for them: the window's
// own commands (offscreen, scripted dialogs), against QSettings reading and writing the same
// keys of the same file; and the playlist file's ReadPlaylist and WritePlaylist alone.

#include "bench/offscreen_app.h"
#include "bench/summary.h"
#include "bench/timing.h"
#include "core/playlist/playlist_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "window/form/load_ahead.h"
#include "window/form/main_window.h"
#include "window/form/picture_list.h"

#include <QSettings>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace lantavue::bench {
namespace {

constexpr int kEntryCount = 100'000;
constexpr int kPosition = kEntryCount / 2;

// Names of about 30 characters in a few shapes, two in three checked.
std::string entryName(int i) {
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
  return name;
}

// A window with scripted dialogs, a folder holding the picture the list was left on, and the
// playlist saved there once by the window itself.
struct PlaylistSetup {
  PlaylistSetup() {
    offscreenApplication();
    pictures.write(QString::fromStdString(entryName(kPosition)), test::solidBmp(64, 48, 0x336699));
    PlaylistContents contents;
    contents.Folder = pictures.path().toStdString();
    contents.Position = kPosition;
    for (int i = 0; i < kEntryCount; ++i) {
      contents.addEntry(entryName(i), i % 3 != 2);
      names << QString::fromStdString(entryName(i));
    }
    path = home.file("holidays.lst");
    WritePlaylist(path.toStdString(), contents);
    auto scripted = std::make_unique<test::ScriptedDialogs>();
    dialogs = scripted.get();
    form = std::make_unique<TForm1>(WindowFiles{home.file("lantavue.ini"), QString()},
                                    std::move(scripted));
    form->show();
    open();
  }

  void open() {
    dialogs->openFiles.push_back(path);
    form->OpenPlaylist1Click();
  }

  test::TempFolder home;
  test::TempFolder pictures;
  QString path;
  QStringList names; // the entries as the list shows them
  test::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<TForm1> form;
};

PlaylistSetup& playlistSetup() {
  static PlaylistSetup setup;
  return setup;
}

// QSettings keeps what it read of a file and reads it again only when the file's size or time
// changed; each round of the reference gets a new time, as a file saved since would have.
void touch(const QString& path) {
  static long seconds = 1'000'000'000;
  const timespec times[2] = {{++seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0);
}

void BM_OpenPlaylist(benchmark::State& state) {
  PlaylistSetup& setup = playlistSetup();
  for (auto _ : state) {
    setup.open();
    if (setup.form->ListBox1->count() != kEntryCount || setup.form->CurrentIndex != kPosition)
      state.SkipWithError("The playlist opened differs");
  }
  setup.form->loadAhead().waitUntilIdle();
}

// Over the file the previous save left, as a second Save Playlist does.
void BM_SavePlaylist(benchmark::State& state) {
  PlaylistSetup& setup = playlistSetup();
  for (auto _ : state)
    setup.form->SavePlaylist1Click();
  if (!setup.dialogs->errors.isEmpty())
    state.SkipWithError("The save failed");
}

void BM_QSettingsRead(benchmark::State& state) {
  PlaylistSetup& setup = playlistSetup();
  for (auto _ : state) {
    state.PauseTiming();
    touch(setup.path);
    state.ResumeTiming();
    QSettings settings(setup.path, QSettings::IniFormat);
    const QString folder = settings.value("PlaylistFolder/Folder").toString();
    const int position = settings.value("PlayCount/Count").toInt();
    settings.beginGroup("Playlist");
    const QStringList keys = settings.childKeys();
    std::vector<bool> checked;
    checked.reserve(keys.size());
    for (const QString& key : keys)
      checked.push_back(settings.value(key).toInt() != 0);
    if (keys.size() != kEntryCount || position != kPosition || folder.isEmpty())
      state.SkipWithError("QSettings read the playlist differently");
  }
}

void BM_QSettingsWrite(benchmark::State& state) {
  PlaylistSetup& setup = playlistSetup();
  const QString path = setup.home.file("qsettings.lst");
  for (auto _ : state) {
    state.PauseTiming();
    touch(path);
    state.ResumeTiming();
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue("PlaylistFolder/Folder", setup.pictures.path());
    settings.setValue("PlayCount/Count", kPosition);
    settings.remove("Playlist");
    settings.beginGroup("Playlist");
    for (int i = 0; i < setup.names.size(); ++i)
      settings.setValue(setup.names[i], i % 3 != 2 ? 1 : 0);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
      state.SkipWithError("QSettings could not write");
  }
}

// The playlist file alone, for where the window's time goes.
void BM_ReadPlaylist(benchmark::State& state) {
  const std::string path = playlistSetup().path.toStdString();
  for (auto _ : state) {
    const PlaylistContents contents = ReadPlaylist(path);
    benchmark::DoNotOptimize(contents.Entries.data());
  }
}

void BM_WritePlaylist(benchmark::State& state) {
  PlaylistSetup& setup = playlistSetup();
  const PlaylistContents contents = ReadPlaylist(setup.path.toStdString());
  const std::string path = setup.home.file("core.lst").toStdString();
  for (auto _ : state)
    WritePlaylist(path, contents);
}

BENCHMARK(BM_OpenPlaylist)->Apply(wallClock)->Iterations(10);
BENCHMARK(BM_SavePlaylist)->Apply(wallClock)->Iterations(10);
BENCHMARK(BM_QSettingsRead)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_QSettingsWrite)->Apply(wallClock)->Iterations(5);
BENCHMARK(BM_ReadPlaylist)->Apply(wallClock)->Iterations(10);
BENCHMARK(BM_WritePlaylist)->Apply(wallClock)->Iterations(10);

[[maybe_unused]] const bool kCompared = limitTime("BM_OpenPlaylist", 0.100) &&
                                        limitTime("BM_SavePlaylist", 0.100) &&
                                        compareWith("BM_OpenPlaylist", "BM_QSettingsRead", 1.0) &&
                                        compareWith("BM_SavePlaylist", "BM_QSettingsWrite", 1.0);

} // namespace
} // namespace lantavue::bench
