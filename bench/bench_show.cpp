// ShowImage as the user waits for it: a 24-megapixel JPEG from the click to the picture area's
// image ready (offscreen platform), read at the click and prepared ahead; a run of Next steps at
// a viewer's pace with the peak memory it takes; and the display copy alone.

#include "bench/offscreen_app.h"
#include "bench/summary.h"
#include "bench/test_photo.h"
#include "bench/timing.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "tests/support/scratch_folder.h"
#include "window/app/qt_dialogs.h"
#include "window/form/display_image.h"
#include "window/form/load_ahead.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace lantavue::bench {
namespace {

// Reads nothing ahead: every picture is read at the click, as before reading ahead existed.
class NoReadAhead final : public TaskRunner {
public:
  void post(std::function<void()>) override {}
};

// A folder with `count` names of the test photo (hard links: one file's bytes, cached once) and
// a window listing them, the first one shown.
class ShowSetup {
public:
  explicit ShowSetup(int count) {
    offscreenApplication();
    const std::vector<std::uint8_t>& bytes = testPhotoJpeg();
    const std::string first = folder_.file("photo00.jpg");
    std::ofstream(first, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::vector<PictureListModel::Entry> entries{{QStringLiteral("photo00.jpg"), true}};
    for (int i = 1; i < count; ++i) {
      const QString name = QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      ::link(first.c_str(), folder_.file(name.toStdString()).c_str());
      entries.push_back({name, true});
    }
    form = std::make_unique<TForm1>(
        WindowFiles{QString::fromStdString(folder_.file("lantavue.ini")), QString()},
        std::make_unique<QtDialogs>());
    form->show();
    form->ListBox1->entries().setEntries(std::move(entries));
    form->PictureFolder = QString::fromStdString(folder_.path());
  }
  ~ShowSetup() { form.reset(); }

  void click(std::int32_t index) {
    form->CurrentIndex = index;
    form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
    form->Image1->repaint();
  }
  void next() {
    form->btnNextClick();
    form->Image1->repaint();
  }

  std::unique_ptr<TForm1> form;

private:
  test::ScratchFolder folder_;
};

void BM_ShowImage(benchmark::State& state, bool prepared) {
  ShowSetup setup(2);
  if (!prepared)
    setup.form->loadAhead().setRunner(std::make_unique<NoReadAhead>());
  setup.click(0);
  for (auto _ : state) {
    if (prepared) {
      state.PauseTiming();
      setup.form->loadAhead().waitUntilIdle();
      state.ResumeTiming();
    }
    setup.next();
  }
  state.counters["read_ahead"] = setup.form->loadAhead().picturesTaken();
}

// One line of /proc/self/status in MiB: VmRSS now, VmHWM the peak since the last reset.
double statusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0)
      return std::stod(line.substr(key.size())) / 1024.0;
  return 0;
}

// Starts counting the peak afresh and gives the resident memory at the start. Heap memory that
// the benchmarks before this one freed is given back first, so it is not counted as the run's.
double resetPeakMemory() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return statusMiB("VmRSS:");
}

// Twenty Next steps through 24-megapixel pictures, each after the one before has been looked at
// long enough for the next to be read ahead.
void BM_NextRun(benchmark::State& state) {
  constexpr int kSteps = 20;
  ShowSetup setup(kSteps + 1);
  std::vector<double> milliseconds;
  double peak = 0;
  double start = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup.click(0);
    setup.form->loadAhead().waitUntilIdle();
    start = resetPeakMemory();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      state.PauseTiming();
      setup.form->loadAhead().waitUntilIdle();
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      setup.next();
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    peak = std::max(peak, statusMiB("VmHWM:"));
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const double pixelMiB = double(kPhotoWidth) * kPhotoHeight * 3 / (1 << 20);
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["worst_ms"] = milliseconds.back();
  state.counters["start_MiB"] = start;
  state.counters["peak_MiB"] = peak;
  // The picture shown, one read ahead for each runner, and a fifth of one for what is passing.
  const double held = 1.2 + static_cast<double>(setup.form->loadAhead().depth());
  state.counters["limit_MiB"] = held * pixelMiB + 60e6 / (1 << 20);
}

void BM_DisplayCopy(benchmark::State& state) {
  const Bitmap photo = decodeJpeg(testPhotoJpeg());
  for (auto _ : state) {
    QImage display = toDisplayImage(photo, QSize(1920, 1080));
    benchmark::DoNotOptimize(display.constBits());
  }
}

BENCHMARK_CAPTURE(BM_ShowImage, cold, false)->Apply(wallClock)->Iterations(10);
BENCHMARK_CAPTURE(BM_ShowImage, prepared, true)->Apply(wallClock)->Iterations(10);
BENCHMARK(BM_NextRun)->Apply(wallClock)->Iterations(1);
BENCHMARK(BM_DisplayCopy)->Apply(wallClock)->Iterations(10);

[[maybe_unused]] const bool kCompared =
    compareWith("BM_ShowImage/prepared", "BM_ShowImage/cold", 0.25) &&
    limitTime("BM_ShowImage/prepared", 0.030) &&
    limitCounter("BM_NextRun", "peak_MiB", "limit_MiB") &&
    compareWith("BM_DisplayCopy", "BM_CopyBytes/huge_pages");

} // namespace
} // namespace lantavue::bench
