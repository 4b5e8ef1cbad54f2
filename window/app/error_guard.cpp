#include "window/app/error_guard.h"

#include "window/form/dialogs.h"

namespace lantavue {

QString errorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.'))
    return message + QLatin1Char('.');
  return message;
}

void runGuarded(Dialogs& dialogs, QWidget* owner, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    dialogs.showError(owner, errorBoxText(QString::fromUtf8(e.what())));
  } catch (...) {
    dialogs.showError(owner, QStringLiteral("Unexpected error."));
  }
}

} // namespace lantavue
