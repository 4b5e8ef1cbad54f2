#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <utility>
#include <vector>

namespace lantavue::test {

// Stand-ins for the desktop's screen saver and the desktop portal on the test's private
// session bus, on a connection of their own so that every call crosses the bus. They record
// each call as a line of text, in the order it came:
//   "Inhibit Lantavue|Picture show running -> 1", "UnInhibit 1",
//   "Portal.Inhibit <window>|8|reason=Picture show running -> <handle>", "Close <handle>".
class FakeScreenSavers {
public:
  FakeScreenSavers();
  ~FakeScreenSavers();

  // Whether both names are owned on the bus.
  bool ready() const { return ready_; }
  const QStringList& calls() const { return calls_; }

  // Holds the answers to the screen saver's Inhibit until answerHeld().
  void holdAnswers() { holding_ = true; }
  void answerHeld();

  // Returns once every call the window sent before has come in here.
  void settle();

private:
  friend class ScreenSaverObject;
  friend class PortalObject;
  friend class PortalRequest;
  QDBusConnection bus_;
  bool ready_ = false;
  QStringList calls_;
  uint nextCookie_ = 1;
  int nextRequest_ = 1;
  bool holding_ = false;
  // Each held call with its line in calls_.
  std::vector<std::pair<QDBusMessage, qsizetype>> held_;
  std::vector<std::unique_ptr<QObject>> objects_;
};

class ScreenSaverObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
  explicit ScreenSaverObject(FakeScreenSavers& fake) : fake_(fake) {}
public slots:
  uint Inhibit(const QString& application, const QString& reason);
  void UnInhibit(uint cookie);
  // Only the test calls it, after what it waits for.
  void Settle() {}

private:
  FakeScreenSavers& fake_;
};

class PortalObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
  explicit PortalObject(FakeScreenSavers& fake) : fake_(fake) {}
public slots:
  QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options);

private:
  FakeScreenSavers& fake_;
};

class PortalRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
  PortalRequest(FakeScreenSavers& fake, QString path) : fake_(fake), path_(std::move(path)) {}
public slots:
  void Close();

private:
  FakeScreenSavers& fake_;
  QString path_;
};

} // namespace lantavue::test
