#pragma once

#include <QFileDialog>
#include <QString>

namespace lantavue {

// Whether the desktop's file types (its MIME database) know names ending in `.suffix`.
bool isKnownFileTypeSuffix(const QString& suffix);

// Qt's save dialog with the Windows rule for a typed name: Qt adds the default suffix only to a
// name without a dot, so "IMG.2020" or "St. Ives" would come back without any extension and be
// saved as nothing. Here a name whose suffix is no known file type's takes the selected type's
// extension (the default suffix, which follows the selected type) before the dialog checks
// whether that file exists and asks before replacing it.
class SavePictureFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

  void accept() override;
};

} // namespace lantavue
