#include "window/desktop/screen_awake.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace lantavue {

namespace {

const QString kProgram = QStringLiteral("Lantavue");
const QString kReason = QStringLiteral("Picture show running");

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
// The portal's flag for "the session must not go idle" (blank, lock, or suspend on idle).
constexpr uint kPortalIdle = 8;

DBusInhibition screenSaverInhibition(const QDBusConnection& bus) {
  return DBusInhibition(
      bus,
      [] {
        QDBusMessage take = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath,
                                                           kScreenSaver, QStringLiteral("Inhibit"));
        take << kProgram << kReason;
        return take;
      },
      [](const QDBusMessage& reply) -> std::optional<QDBusMessage> {
        const QVariantList values = reply.arguments();
        if (values.size() != 1 || values[0].metaType() != QMetaType::fromType<uint>())
          return std::nullopt;
        QDBusMessage giveBack = QDBusMessage::createMethodCall(
            kScreenSaver, kScreenSaverPath, kScreenSaver, QStringLiteral("UnInhibit"));
        giveBack << values[0];
        return giveBack;
      });
}

DBusInhibition portalInhibition(const QDBusConnection& bus, const QString& windowHandle) {
  return DBusInhibition(
      bus,
      [windowHandle] {
        QDBusMessage take = QDBusMessage::createMethodCall(kPortal, kPortalPath, kPortalInhibit,
                                                           QStringLiteral("Inhibit"));
        take << windowHandle << kPortalIdle << QVariantMap{{QStringLiteral("reason"), kReason}};
        return take;
      },
      [](const QDBusMessage& reply) -> std::optional<QDBusMessage> {
        // The inhibition lasts as long as the request object the portal answers with.
        const QVariantList values = reply.arguments();
        if (values.size() != 1 || values[0].metaType() != QMetaType::fromType<QDBusObjectPath>())
          return std::nullopt;
        return QDBusMessage::createMethodCall(kPortal, values[0].value<QDBusObjectPath>().path(),
                                              kPortalRequest, QStringLiteral("Close"));
      });
}

} // namespace

ScreenAwake::ScreenAwake(QDBusConnection bus, const QString& windowHandle)
    : screenSaver_(screenSaverInhibition(bus)), portal_(portalInhibition(bus, windowHandle)) {}

ScreenAwake::~ScreenAwake() {
  keepAwake(false);
}

void ScreenAwake::keepAwake(bool awake) {
  screenSaver_.hold(awake);
  portal_.hold(awake);
  xScreenSaver_.suspend(awake);
}

} // namespace lantavue
