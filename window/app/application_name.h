#pragma once

namespace lantavue {

// Names the application "Lantavue". No display name is set: the window system would append
// one to every window title ("Lantavue [list] — Lantavue", "Confirm — Lantavue"), and each
// window here carries its whole title itself.
void nameApplication();

} // namespace lantavue
