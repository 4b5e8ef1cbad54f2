#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace lantavue {

class Dialogs;

// The error box shows the message with a full stop added when its last character
// sorts after "." (so a message ending in a letter or digit gets one).
QString errorBoxText(const QString& message);

// Runs one handler. Qt must never see an exception: anything thrown ends the handler
// and is shown in the error box, and the program goes on.
void runGuarded(Dialogs& dialogs, QWidget* owner, const std::function<void()>& handler);

} // namespace lantavue
