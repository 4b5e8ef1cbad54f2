#include "window/desktop/mpris_player.h"

#include "window/desktop/media_player.h"

namespace lantavue {

MprisPlayer::MprisPlayer(MediaPlayer* player) : QDBusAbstractAdaptor(player), player_(player) {
  // Seeked is declared for the interface's sake; nothing here ever seeks.
  setAutoRelaySignals(false);
}

QString MprisPlayer::playbackStatus() const {
  return player_->playbackStatus();
}

QVariantMap MprisPlayer::metadata() const {
  return player_->metadata();
}

bool MprisPlayer::canGoNext() const {
  return player_->abilities().canGoNext;
}

bool MprisPlayer::canGoPrevious() const {
  return player_->abilities().canGoPrevious;
}

bool MprisPlayer::canPlay() const {
  return player_->abilities().canPlay;
}

bool MprisPlayer::canPause() const {
  return player_->abilities().canPause;
}

bool MprisPlayer::canControl() const {
  return player_->abilities().canControl;
}

void MprisPlayer::Next() {
  player_->command(PlayerCommand::Next);
}

void MprisPlayer::Previous() {
  player_->command(PlayerCommand::Previous);
}

void MprisPlayer::Pause() {
  player_->command(PlayerCommand::Pause);
}

void MprisPlayer::PlayPause() {
  player_->command(PlayerCommand::PlayPause);
}

void MprisPlayer::Stop() {
  player_->command(PlayerCommand::Stop);
}

void MprisPlayer::Play() {
  player_->command(PlayerCommand::Play);
}

void MprisPlayer::Seek(qlonglong) {}

void MprisPlayer::SetPosition(const QDBusObjectPath&, qlonglong) {}

void MprisPlayer::OpenUri(const QString&) {}

} // namespace lantavue
