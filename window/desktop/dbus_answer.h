#pragma once

#include <QDBusMessage>
#include <QDBusPendingCall>

#include <functional>

namespace lantavue {

// Runs `handler` with the answer to `call` (a reply or an error) once it comes, in the event
// loop, however long it takes and whether or not the one who asked is still there; so each
// handler holds what it needs itself. A call that failed at once (no bus) is answered at once.
void whenAnswered(const QDBusPendingCall& call,
                  std::function<void(const QDBusMessage& answer)> handler);

} // namespace lantavue
