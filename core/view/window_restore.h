#pragma once

#include <cstdint>

namespace lantavue {

// A rectangle on screen, in pixels.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The widths of a window's frame (its border and caption bar) around its inner area.
struct FrameWidths {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// How the window comes back from full-screen mode.
struct WindowRestore {
  bool maximised = false; // back to the maximised state, whose bounds the window system sets
  bool placed = false;    // the inner rectangle's left and top are set too, not only its size
  ScreenRect inner;       // the inner geometry asked for
  bool operator==(const WindowRestore&) const = default;
};

// The outer bounds saved on entering full-screen mode become the inner geometry again, less
// the frame as it was measured then. Where the window system lets a client place its windows
// (X11), the window comes back in the normal state at exactly those bounds, maximised before
// or not. Where it does not (Wayland), only the size can be asked for, and a window that was
// maximised is maximised again instead, since its saved size is the maximised one.
WindowRestore restoreFromFullScreen(const ScreenRect& savedOuter, const FrameWidths& frame,
                                    bool wasMaximised, bool clientPlacesWindows);

} // namespace lantavue
