#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace lantavue {

class MediaPlayer;

// The player's root interface (org.mpris.MediaPlayer2): who it is, Raise and Quit.
class MprisRoot : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
  explicit MprisRoot(MediaPlayer* player);

  bool canQuit() const { return true; }
  bool canRaise() const { return true; }
  bool hasTrackList() const { return false; }
  QString identity() const { return QStringLiteral("Lantavue"); }
  QString desktopEntry() const { return QStringLiteral("lantavue"); }
  // Nothing is opened through the player: OpenUri is not offered.
  QStringList supportedUriSchemes() const { return {}; }
  QStringList supportedMimeTypes() const { return {}; }

public slots:
  void Raise();
  void Quit();

private:
  MediaPlayer* player_;
};

} // namespace lantavue
