#pragma once

#include "core/desktop/media_player_rules.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lantavue {

// The window as a media player of the desktop (MPRIS 2): the panel's player and the media keys
// see what the window shows and press its buttons. It owns org.mpris.MediaPlayer2.lantavue on
// the session bus (a second copy of the program takes a name of its own), serves
// /org/mpris/MediaPlayer2, and tells the desktop of every change when asked to look again.
class MediaPlayer : public QObject {
  Q_OBJECT
public:
  // What the player needs of the window. The commands are run later in the event loop, not
  // inside the bus's call, so the caller has its answer at once whatever the command opens.
  struct Window {
    std::function<PlayerSnapshot()> snapshot;
    std::function<void(PlayerCommand)> command;
    std::function<void()> raise;
    std::function<void()> quit;
    // Where a relative path of a picture is taken from.
    std::string workingFolder;
  };

  MediaPlayer(QDBusConnection bus, Window window);
  ~MediaPlayer() override;

  // Looks at the window again and tells the desktop what changed.
  void refresh();

  // For the bus's interfaces, each fresh from the window.
  QString playbackStatus();
  QVariantMap metadata();
  PlayerAbilities abilities();
  void command(PlayerCommand command);
  void raise();
  void quit();

private:
  void requestName(const QString& name, bool firstTry);
  QVariantMap metadataOf(const PlayerSnapshot& snapshot) const;
  QVariant propertyValue(std::string_view name, const PlayerSnapshot& snapshot) const;

  QDBusConnection bus_;
  Window window_;
  PlayerSnapshot snapshot_;
  // Counts the pictures shown, for the track ids.
  std::uint64_t track_ = 0;
  // The bus name owned, told to the answer of the request too, which may come after the end.
  struct Name {
    bool wanted = true;
    QString owned;
  };
  std::shared_ptr<Name> name_;
};

} // namespace lantavue
