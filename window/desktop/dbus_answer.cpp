#include "window/desktop/dbus_answer.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lantavue {

void whenAnswered(const QDBusPendingCall& call,
                  std::function<void(const QDBusMessage& answer)> handler) {
  // No parent: the watcher lives until the answer comes, then deletes itself.
  auto* watcher = new QDBusPendingCallWatcher(call);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [handler = std::move(handler)](QDBusPendingCallWatcher* self) {
                     handler(self->reply());
                     self->deleteLater();
                   });
}

} // namespace lantavue
