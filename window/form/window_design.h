#pragma once

namespace lantavue::design {

// Sizes from the window's design that more than one part of the window sets.
constexpr int kListPaneWidth = 178;
constexpr int kListPaneMaxWidth = 180;
constexpr int kButtonBarHeight = 42;
constexpr int kStatusBarHeight = 19;

} // namespace lantavue::design
