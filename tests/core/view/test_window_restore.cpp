#include "core/view/window_restore.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

TEST(WindowRestore, FromFullScreen) {
  // A window whose frame is 91,90 760 x 560 outside, with a 1 px border and a 24 px caption.
  const ScreenRect outer{91, 90, 760, 560};
  const FrameWidths frame{1, 24, 1, 1};
  const ScreenRect inner{92, 114, 758, 535};
  struct Case {
    const char* what;
    bool wasMaximised, clientPlaces;
    WindowRestore expected;
  };
  const Case cases[] = {
      {"placed by the client: the saved bounds exactly", false, true, {false, true, inner}},
      {"placed by the client, maximised before: still the normal state at those bounds",
       true,
       true,
       {false, true, inner}},
      {"placed by the window system: the size alone", false, false, {false, false, inner}},
      {"placed by the window system, maximised before: maximised again",
       true,
       false,
       {true, false, inner}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(restoreFromFullScreen(outer, frame, c.wasMaximised, c.clientPlaces), c.expected)
        << c.what;
}

} // namespace
} // namespace lantavue
