#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace lantavue {

class MediaPlayer;

// The player's transport (org.mpris.MediaPlayer2.Player): the show's Run and Pause and the
// step buttons. A picture has no length, so there is nothing to seek, and no volume or rate
// to change: those properties are fixed and setting them does nothing.
class MprisPlayer : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(double Rate READ fixedOne WRITE ignore)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(double Volume READ fixedOne WRITE ignore)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double MinimumRate READ fixedOne)
  Q_PROPERTY(double MaximumRate READ fixedOne)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPause)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)
public:
  explicit MprisPlayer(MediaPlayer* player);

  QString playbackStatus() const;
  QVariantMap metadata() const;
  double fixedOne() const { return 1.0; }
  void ignore(double) {}
  qlonglong position() const { return 0; }
  bool canGoNext() const;
  bool canGoPrevious() const;
  bool canPlay() const;
  bool canPause() const;
  bool canSeek() const { return false; }
  bool canControl() const;

public slots:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong offset);
  void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
  void OpenUri(const QString& uri);

signals:
  void Seeked(qlonglong position);

private:
  MediaPlayer* player_;
};

} // namespace lantavue
