#include "window/app/save_picture_dialog.h"

#include "core/edit/save_picture.h"
#include "window/form/file_name_text.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace lantavue {

bool isKnownFileTypeSuffix(const QString& suffix) {
  if (suffix.isEmpty())
    return false;
  const QMimeDatabase types;
  return !types.mimeTypesForFileName(QStringLiteral("name.") + suffix).isEmpty();
}

void SavePictureFileDialog::accept() {
  const QStringList files = selectedFiles();
  if (files.size() == 1 && !defaultSuffix().isEmpty() && !QFileInfo(files.front()).isDir()) {
    const std::string named = nameWithTypeExtension(
        nameBytes(files.front()), nameBytes(QLatin1Char('.') + defaultSuffix()),
        [](std::string_view suffix) { return isKnownFileTypeSuffix(nameText(suffix)); });
    if (nameText(named) != files.front()) {
      // The dialog leaves the typed name as it is while its editor has the focus.
      QWidget* typing = focusWidget();
      if (typing)
        typing->clearFocus();
      selectFile(nameText(named));
      QFileDialog::accept();
      if (typing && isVisible())
        typing->setFocus();
      return;
    }
  }
  QFileDialog::accept();
}

} // namespace lantavue
