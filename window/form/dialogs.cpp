#include "window/form/dialogs.h"

#include <QStringList>

namespace lantavue {

QString qtFilterOf(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList descriptions;
  for (qsizetype i = 0; i < parts.size(); i += 2)
    descriptions << parts[i];
  return descriptions.join(QStringLiteral(";;"));
}

} // namespace lantavue
