#include "window/desktop/mpris_root.h"

#include "window/desktop/media_player.h"

namespace lantavue {

MprisRoot::MprisRoot(MediaPlayer* player) : QDBusAbstractAdaptor(player), player_(player) {}

void MprisRoot::Raise() {
  player_->raise();
}

void MprisRoot::Quit() {
  player_->quit();
}

} // namespace lantavue
