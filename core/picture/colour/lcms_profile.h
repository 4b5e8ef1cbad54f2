#pragma once

// lcms2's profile handle, closed when it goes; for the colour code's own files.

#include <lcms2.h>

namespace lantavue {

struct LcmsProfile {
  explicit LcmsProfile(cmsHPROFILE p) : profile(p) {}
  ~LcmsProfile() {
    if (profile)
      cmsCloseProfile(profile);
  }
  LcmsProfile(const LcmsProfile&) = delete;
  LcmsProfile& operator=(const LcmsProfile&) = delete;
  cmsHPROFILE profile;
};

} // namespace lantavue
