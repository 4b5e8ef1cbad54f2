#include "fake_screen_savers.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QTest>

#include <gtest/gtest.h>

namespace lantavue::test {

namespace {

const QString kConnection = QStringLiteral("fake-screen-savers");

} // namespace

FakeScreenSavers::FakeScreenSavers()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)) {
  auto* screenSaver = new ScreenSaverObject(*this);
  auto* portal = new PortalObject(*this);
  objects_.emplace_back(screenSaver);
  objects_.emplace_back(portal);
  ready_ = bus_.isConnected() &&
           bus_.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaver,
                               QDBusConnection::ExportAllSlots) &&
           bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                               QDBusConnection::ExportAllSlots) &&
           bus_.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
           bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakeScreenSavers::~FakeScreenSavers() {
  bus_.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
  bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
  bus_.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
  bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                        QDBusConnection::UnregisterTree);
  QDBusConnection::disconnectFromBus(kConnection);
}

void FakeScreenSavers::answerHeld() {
  holding_ = false;
  for (const auto& [call, line] : held_) {
    const uint cookie = nextCookie_++;
    calls_[line] += QStringLiteral(" -> %1").arg(cookie);
    bus_.send(call.createReply(QVariant::fromValue(cookie)));
  }
  held_.clear();
}

void FakeScreenSavers::settle() {
  // From the window's own connection, so that it comes after all it sent before.
  const QDBusMessage settle = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Settle"));
  QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(settle));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 5000));
  // And the answers the window had before, which it may still act on.
  QTest::qWait(0);
}

uint ScreenSaverObject::Inhibit(const QString& application, const QString& reason) {
  fake_.calls_ << QStringLiteral("Inhibit %1|%2").arg(application, reason);
  if (fake_.holding_) {
    setDelayedReply(true);
    fake_.held_.emplace_back(message(), fake_.calls_.size() - 1);
    return 0;
  }
  const uint cookie = fake_.nextCookie_++;
  fake_.calls_.back() += QStringLiteral(" -> %1").arg(cookie);
  return cookie;
}

void ScreenSaverObject::UnInhibit(uint cookie) {
  fake_.calls_ << QStringLiteral("UnInhibit %1").arg(cookie);
}

QDBusObjectPath PortalObject::Inhibit(const QString& window, uint flags,
                                      const QVariantMap& options) {
  const QString path =
      QStringLiteral("/org/freedesktop/portal/desktop/request/1/t%1").arg(fake_.nextRequest_++);
  auto* request = new PortalRequest(fake_, path);
  fake_.objects_.emplace_back(request);
  fake_.bus_.registerObject(path, request, QDBusConnection::ExportAllSlots);
  fake_.calls_ << QStringLiteral("Portal.Inhibit %1|%2|reason=%3 -> %4")
                      .arg(window)
                      .arg(flags)
                      .arg(options.value(QStringLiteral("reason")).toString(), path);
  return QDBusObjectPath(path);
}

void PortalRequest::Close() {
  fake_.calls_ << QStringLiteral("Close %1").arg(path_);
  fake_.bus_.unregisterObject(path_);
}

} // namespace lantavue::test
