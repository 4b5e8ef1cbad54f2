#include "window/app/application_name.h"

#include <QCoreApplication>

namespace lantavue {

void nameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Lantavue"));
}

} // namespace lantavue
