#include "bench/offscreen_app.h"

namespace lantavue::bench {

// Never destroyed: windows that benchmarks keep in statics may outlive the end of main.
QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "lantavue_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

} // namespace lantavue::bench
