#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantavue {

// What the desktop's player controls (media keys, the panel's player) see of the window, and
// what their commands do there. Plain data read from the Run and step buttons.

// The Run button and the step buttons as the window has them now.
struct PlayerButtons {
  bool running = false; // the Run button reads "Pause"
  bool runEnabled = false;
  bool nextEnabled = false;
  bool previousEnabled = false;
  bool operator==(const PlayerButtons&) const = default;
};

// The picture on screen: the list entry's text (UTF-8) and the file found for it.
struct ShownFile {
  std::string entry;
  std::string path;
  bool operator==(const ShownFile&) const = default;
};

struct PlayerSnapshot {
  PlayerButtons buttons;
  std::optional<ShownFile> shown;
  bool operator==(const PlayerSnapshot&) const = default;
};

// A running show is playing. A paused one is paused, not stopped: Run goes on from the picture
// on screen. Only while there is nothing to run (no folder yet) is the player stopped.
enum class PlaybackStatus { Playing, Paused, Stopped };
PlaybackStatus playbackStatus(const PlayerButtons& buttons);
std::string_view playbackStatusName(PlaybackStatus status);

// What the controls may ask for, each following the button it would press.
struct PlayerAbilities {
  bool canPlay = false;
  bool canPause = false;
  bool canGoNext = false;
  bool canGoPrevious = false;
  bool canControl = false; // any of them
  bool operator==(const PlayerAbilities&) const = default;
};
PlayerAbilities playerAbilities(const PlayerButtons& buttons);

// The transport commands of the desktop's player controls.
enum class PlayerCommand { Play, Pause, PlayPause, Stop, Next, Previous };

// The button a command presses, if any. Play presses Run only while the show is paused,
// Pause and Stop only while it runs, PlayPause either way; a disabled button is not pressed,
// as a click on it does nothing.
enum class ButtonPress { None, Run, Next, Previous };
ButtonPress buttonFor(PlayerCommand command, const PlayerButtons& buttons);

// The names of the player's properties that differ between two snapshots, in a fixed order:
// PlaybackStatus, Metadata, CanPlay, CanPause, CanGoNext, CanGoPrevious, CanControl.
std::vector<std::string_view> changedPlayerProperties(const PlayerSnapshot& before,
                                                      const PlayerSnapshot& after);

// The track id of the n-th picture shown in this run (an object path).
std::string pictureTrackId(std::uint64_t number);

} // namespace lantavue
