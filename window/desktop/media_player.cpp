#include "window/desktop/media_player.h"

#include "core/desktop/file_url.h"
#include "window/desktop/dbus_answer.h"
#include "window/desktop/mpris_player.h"
#include "window/desktop/mpris_root.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QStringList>

namespace lantavue {

namespace {

const QString kPlayerName = QStringLiteral("org.mpris.MediaPlayer2.lantavue");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// RequestName's flag and answers.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

QDBusMessage busCall(const QString& method, const QString& name) {
  QDBusMessage call = QDBusMessage::createMethodCall(kBus, kBusPath, kBus, method);
  call << name;
  return call;
}

QString text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

MediaPlayer::MediaPlayer(QDBusConnection bus, Window window)
    : bus_(std::move(bus)), window_(std::move(window)), name_(std::make_shared<Name>()) {
  new MprisRoot(this);
  new MprisPlayer(this);
  snapshot_ = window_.snapshot();
  if (!bus_.isConnected())
    return;
  bus_.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors);
  requestName(kPlayerName, true);
}

MediaPlayer::~MediaPlayer() {
  bus_.unregisterObject(kObjectPath);
  name_->wanted = false;
  if (!name_->owned.isEmpty())
    bus_.send(busCall(QStringLiteral("ReleaseName"), name_->owned));
}

void MediaPlayer::requestName(const QString& name, bool firstTry) {
  QDBusMessage request = busCall(QStringLiteral("RequestName"), name);
  request << kDoNotQueue;
  // Asked without waiting, so a slow bus never holds up the window's start.
  whenAnswered(bus_.asyncCall(request), [this, bus = bus_, wanted = name_, name,
                                         firstTry](const QDBusMessage& answer) mutable {
    const QVariantList values = answer.arguments();
    const uint result =
        answer.type() == QDBusMessage::ReplyMessage && values.size() == 1 ? values[0].toUInt() : 0;
    if (result == kPrimaryOwner || result == kAlreadyOwner) {
      if (wanted->wanted)
        wanted->owned = name;
      else
        bus.send(busCall(QStringLiteral("ReleaseName"), name));
    } else if (firstTry && wanted->wanted && answer.type() == QDBusMessage::ReplyMessage) {
      // Another copy of the program has the name: this one is an instance of its own.
      requestName(QStringLiteral("%1.instance%2").arg(name).arg(QCoreApplication::applicationPid()),
                  false);
    }
  });
}

void MediaPlayer::refresh() {
  const PlayerSnapshot now = window_.snapshot();
  const std::vector<std::string_view> changed = changedPlayerProperties(snapshot_, now);
  if (changed.empty())
    return;
  if (now.shown != snapshot_.shown)
    ++track_;
  snapshot_ = now;
  if (!bus_.isConnected())
    return;
  QVariantMap values;
  for (const std::string_view name : changed)
    values.insert(text(name), propertyValue(name, now));
  QDBusMessage signal =
      QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"));
  signal << kPlayerInterface << values << QStringList();
  bus_.send(signal);
}

QVariant MediaPlayer::propertyValue(std::string_view name, const PlayerSnapshot& snapshot) const {
  const PlayerAbilities can = playerAbilities(snapshot.buttons);
  if (name == "PlaybackStatus")
    return text(playbackStatusName(lantavue::playbackStatus(snapshot.buttons)));
  if (name == "Metadata")
    return metadataOf(snapshot);
  if (name == "CanPlay")
    return can.canPlay;
  if (name == "CanPause")
    return can.canPause;
  if (name == "CanGoNext")
    return can.canGoNext;
  if (name == "CanGoPrevious")
    return can.canGoPrevious;
  return can.canControl;
}

QVariantMap MediaPlayer::metadataOf(const PlayerSnapshot& snapshot) const {
  // With nothing on screen there is no track.
  if (!snapshot.shown)
    return {};
  const QString url = text(fileUrl(snapshot.shown->path, window_.workingFolder));
  return {
      {QStringLiteral("mpris:trackid"),
       QVariant::fromValue(QDBusObjectPath(text(pictureTrackId(track_))))},
      {QStringLiteral("xesam:url"), url},
      {QStringLiteral("xesam:title"), text(snapshot.shown->entry)},
      // The panel's player shows the picture itself as the track's art.
      {QStringLiteral("mpris:artUrl"), url},
  };
}

QString MediaPlayer::playbackStatus() {
  refresh();
  return text(playbackStatusName(lantavue::playbackStatus(snapshot_.buttons)));
}

QVariantMap MediaPlayer::metadata() {
  refresh();
  return metadataOf(snapshot_);
}

PlayerAbilities MediaPlayer::abilities() {
  refresh();
  return playerAbilities(snapshot_.buttons);
}

void MediaPlayer::command(PlayerCommand command) {
  QMetaObject::invokeMethod(
      this, [this, command] { window_.command(command); }, Qt::QueuedConnection);
}

void MediaPlayer::raise() {
  QMetaObject::invokeMethod(
      this, [this] { window_.raise(); }, Qt::QueuedConnection);
}

void MediaPlayer::quit() {
  QMetaObject::invokeMethod(
      this, [this] { window_.quit(); }, Qt::QueuedConnection);
}

} // namespace lantavue
