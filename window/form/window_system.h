#pragma once

namespace lantavue {

// Whether the window system lets the program place its own windows. X11 does; Wayland keeps
// every window's position to the compositor, and a client there never learns where it is.
bool clientPlacesWindows();

} // namespace lantavue
