#include "window/desktop/dbus_answer.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>

namespace lantavue {

void whenAnswered(const QDBusPendingCall& call,
                  std::function<void(const QDBusMessage& answer)> handler) {
  // Without a bus the call has failed already: nothing to wait for.
  if (call.isFinished()) {
    handler(call.reply());
    return;
  }
  // Owned by the application, not by the one who asked: the watcher lives until the answer
  // comes, then deletes itself, or ends with the program.
  auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [handler = std::move(handler)](QDBusPendingCallWatcher* self) {
                     handler(self->reply());
                     self->deleteLater();
                   });
}

} // namespace lantavue
