// The picture a user opens and the steps a user hurries through, on real-style 5120 x 2880
// wallpapers (4:4:4, quality 90, made with libjpeg): the first and the final paint of a
// progressive one opened by name, against the program's own start plus libjpeg decoding the
// file as djpeg does; and 50 taps of Down 100 ms apart, the window's own handlers on the
// offscreen platform with the real workers, until the last picture is on screen whole.

#include "bench/offscreen_app.h"
#include "bench/summary.h"
#include "core/app/command_line.h"
#include "tests/support/jpeg_encoder.h"
#include "tests/support/scratch_folder.h"
#include "window/app/qt_dialogs.h"
#include "window/form/load_ahead.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace lantavue::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 5120;
constexpr int kHeight = 2880;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Hills of colour under a sky, with the fine grain of a photograph.
std::vector<std::uint8_t> wallpaper(bool progressive) {
  std::minstd_rand random(11);
  return test::encodeJpeg(
      kWidth, kHeight, 3,
      [&random](JDIMENSION y, std::span<JSAMPLE> row) {
        const double fy = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
          const double fx = double(x) / kWidth;
          const double hill =
              0.5 + 0.5 * std::sin(fx * 9 + std::sin(fy * 5) * 2) * std::cos(fy * 7);
          const int grain = static_cast<int>(random() % 9) - 4;
          const int rgb[3] = {static_cast<int>(40 + 150 * fy + 50 * hill) + grain,
                              static_cast<int>(60 + 120 * hill + 30 * fx) + grain,
                              static_cast<int>(180 - 100 * fy + 40 * std::sin(fx * 30)) + grain};
          for (int c = 0; c < 3; ++c)
            row[3 * x + c] = static_cast<JSAMPLE>(std::clamp(rgb[c], 0, 255));
        }
      },
      {.quality = 90, .progressive = progressive, .fullChroma = true});
}

// A folder holding the wallpaper under `count` names (hard links: one file's bytes, cached once).
class Wallpapers {
public:
  Wallpapers(bool progressive, int count) {
    const std::vector<std::uint8_t> bytes = wallpaper(progressive);
    first_ = folder_.file("wall00.jpg");
    std::ofstream(first_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    for (int i = 1; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "wall%02d.jpg", i);
      ::link(first_.c_str(), folder_.file(name).c_str());
    }
  }
  const std::string& first() const { return first_; }
  std::string folder() const { return folder_.path(); }
  std::string settings() const { return folder_.file("lantavue.ini"); }

private:
  test::ScratchFolder folder_;
  std::string first_;
};

const Wallpapers& progressiveWallpaper() {
  static const Wallpapers set(true, 1);
  return set;
}

// The program's own start: the window built, shown and painted once.
std::unique_ptr<TForm1> startWindow(const std::string& settings) {
  offscreenApplication();
  auto form = std::make_unique<TForm1>(WindowFiles{QString::fromStdString(settings), QString()},
                                       std::make_unique<QtDialogs>());
  form->resize(1920, 1080);
  form->show();
  // As the program does: what was asked for is opened once the window is on screen.
  while (!form->windowHandle()->isExposed())
    QCoreApplication::processEvents();
  form->repaint();
  return form;
}

// When the picture area was first painted with the first scan, and with the final picture.
class PaintTimes : public QObject {
public:
  PaintTimes(PictureArea& area, Clock::time_point start) : area_(area), start_(start) {
    area.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && area_.showsInterim() && !first)
      first = secondsSince(start_);
    return false;
  }
  std::optional<double> first;

private:
  PictureArea& area_;
  Clock::time_point start_;
};

// `lantavue wall.jpg`: from the window's construction to the first scan and to the final
// picture on screen; the iteration's time is the one the argument names.
void BM_OpenProgressive(benchmark::State& state, bool firstPaint) {
  const Wallpapers& set = progressiveWallpaper();
  double firstSum = 0;
  double finalSum = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::unique_ptr<TForm1> form = startWindow(set.settings());
    PaintTimes times(*form->Image1, start);
    form->openStartTarget({StartTarget::Kind::Picture, set.folder(), "wall00.jpg"});
    form->Image1->repaint();
    const double final = secondsSince(start);
    const double first = times.first.value_or(final);
    firstSum += first;
    finalSum += final;
    state.SetIterationTime(firstPaint ? first : final);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["first_ms"] = firstSum * 1000 / state.iterations();
  state.counters["final_ms"] = finalSum * 1000 / state.iterations();
}

// The reference: the same start, then libjpeg decoding the file as djpeg does (stdio source,
// its default output, a row at a time into one buffer).
void BM_StartAndDjpeg(benchmark::State& state) {
  const Wallpapers& set = progressiveWallpaper();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::unique_ptr<TForm1> form = startWindow(set.settings());
    FILE* file = std::fopen(set.first().c_str(), "rb");
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> line(std::size_t{cinfo.output_width} * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = line.data();
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    benchmark::DoNotOptimize(line.data());
    state.SetIterationTime(secondsSince(start));
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

// Runs the window's events until `deadline`.
void runEventsUntil(Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// 50 taps of Down, 100 ms apart by the clock, through 51 names of a baseline wallpaper: the
// time from the last tap until its picture is on screen whole (the iteration's time), how late
// the last tap came (`behind_ms`: handlers longer than the gap push every later tap back), and
// the longest tap.
void BM_StepBurst(benchmark::State& state, bool progressive) {
  constexpr int kTaps = 50;
  static const Wallpapers baseline(false, kTaps + 1);
  static const Wallpapers progressiveSet(true, kTaps + 1);
  const Wallpapers& set = progressive ? progressiveSet : baseline;
  double behind = 0;
  double longest = 0;
  int taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TForm1> form = startWindow(set.settings());
    std::vector<PictureListModel::Entry> entries;
    for (int i = 0; i <= kTaps; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "wall%02d.jpg", i);
      entries.push_back({QString::fromLatin1(name), true});
    }
    form->ListBox1->entries().setEntries(std::move(entries));
    form->PictureFolder = QString::fromStdString(set.folder());
    form->CurrentIndex = 0;
    form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
    form->Image1->bitmap(); // the first picture whole, before the taps begin
    runEventsUntil(Clock::now() + std::chrono::milliseconds(300));
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    Clock::time_point lastTap;
    for (int i = 0; i < kTaps; ++i) {
      runEventsUntil(start + std::chrono::milliseconds(100 * i));
      const Clock::time_point tap = Clock::now();
      form->ListBox1KeyUp(Qt::Key_Down);
      form->Image1->repaint();
      longest = std::max(longest, secondsSince(tap));
      lastTap = tap;
    }
    const Clock::time_point scheduled = start + std::chrono::milliseconds(100 * (kTaps - 1));
    behind = std::chrono::duration<double>(lastTap - scheduled).count();
    // Settled: the last picture's whole bitmap in and drawn, by the window's own events.
    while (form->Image1->pending())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    form->Image1->repaint();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - scheduled).count());
    taken = form->loadAhead().picturesTaken();
    if (form->CurrentIndex != kTaps) {
      state.SkipWithError("not every tap took its step");
      break;
    }
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["behind_ms"] = behind * 1000;
  state.counters["read_ahead"] = taken;
  state.counters["longest_tap_ms"] = longest * 1000;
}

BENCHMARK_CAPTURE(BM_OpenProgressive, first, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenProgressive, final, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_StartAndDjpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_StepBurst, baseline, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_StepBurst, progressive, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_OpenProgressive/first", "BM_OpenProgressive/final", 0.6) &&
    compareWith("BM_OpenProgressive/final", "BM_StartAndDjpeg", 1.15) &&
    limitTime("BM_StepBurst/baseline", 0.5) && limitTime("BM_StepBurst/progressive", 0.5);

} // namespace
} // namespace lantavue::bench
