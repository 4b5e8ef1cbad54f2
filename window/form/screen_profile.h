#pragma once

#include "core/picture/colour/colour_profile.h"

namespace lantavue {

// The colour profile the desktop publishes for the screen: on X11 the root window's
// _ICC_PROFILE property, as colord and the desktops' colour settings set it. Null (sRGB) where
// none is published, where it is no usable profile, or on a platform without one to read
// (offscreen, Wayland).
SharedColourProfile publishedScreenProfile();

} // namespace lantavue
