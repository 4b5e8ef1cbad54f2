#include "core/desktop/media_player_rules.h"

namespace lantavue {

PlaybackStatus playbackStatus(const PlayerButtons& buttons) {
  if (buttons.running)
    return PlaybackStatus::Playing;
  return buttons.runEnabled ? PlaybackStatus::Paused : PlaybackStatus::Stopped;
}

std::string_view playbackStatusName(PlaybackStatus status) {
  switch (status) {
  case PlaybackStatus::Playing:
    return "Playing";
  case PlaybackStatus::Paused:
    return "Paused";
  case PlaybackStatus::Stopped:
    break;
  }
  return "Stopped";
}

PlayerAbilities playerAbilities(const PlayerButtons& buttons) {
  PlayerAbilities a;
  a.canPlay = buttons.runEnabled;
  a.canPause = buttons.runEnabled;
  a.canGoNext = buttons.nextEnabled;
  a.canGoPrevious = buttons.previousEnabled;
  a.canControl = buttons.runEnabled || buttons.nextEnabled || buttons.previousEnabled;
  return a;
}

ButtonPress buttonFor(PlayerCommand command, const PlayerButtons& buttons) {
  switch (command) {
  case PlayerCommand::Play:
    return buttons.runEnabled && !buttons.running ? ButtonPress::Run : ButtonPress::None;
  case PlayerCommand::Pause:
  case PlayerCommand::Stop:
    return buttons.runEnabled && buttons.running ? ButtonPress::Run : ButtonPress::None;
  case PlayerCommand::PlayPause:
    return buttons.runEnabled ? ButtonPress::Run : ButtonPress::None;
  case PlayerCommand::Next:
    return buttons.nextEnabled ? ButtonPress::Next : ButtonPress::None;
  case PlayerCommand::Previous:
    return buttons.previousEnabled ? ButtonPress::Previous : ButtonPress::None;
  }
  return ButtonPress::None;
}

std::vector<std::string_view> changedPlayerProperties(const PlayerSnapshot& before,
                                                      const PlayerSnapshot& after) {
  std::vector<std::string_view> changed;
  if (playbackStatus(before.buttons) != playbackStatus(after.buttons))
    changed.push_back("PlaybackStatus");
  if (before.shown != after.shown)
    changed.push_back("Metadata");
  const PlayerAbilities was = playerAbilities(before.buttons);
  const PlayerAbilities is = playerAbilities(after.buttons);
  if (was.canPlay != is.canPlay)
    changed.push_back("CanPlay");
  if (was.canPause != is.canPause)
    changed.push_back("CanPause");
  if (was.canGoNext != is.canGoNext)
    changed.push_back("CanGoNext");
  if (was.canGoPrevious != is.canGoPrevious)
    changed.push_back("CanGoPrevious");
  if (was.canControl != is.canControl)
    changed.push_back("CanControl");
  return changed;
}

std::string pictureTrackId(std::uint64_t number) {
  return "/org/lantavue/Picture/" + std::to_string(number);
}

} // namespace lantavue
