#pragma once

#include <QApplication>

namespace lantavue::bench {

// The one application object of the benchmark program, on the offscreen platform, made on
// first use by the benchmarks that build a window.
QApplication& offscreenApplication();

} // namespace lantavue::bench
