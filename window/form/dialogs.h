#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace lantavue {

enum class Answer { Yes, No, Cancel };

// What a file dialog is opened with. The filter is in "description|pattern|..." pairs.
struct FileDialogRequest {
  QString filter;
  QString defaultSuffix; // without the dot, e.g. "lst"
  QString fileName;      // proposed name, may be empty
  QString directory;     // start folder, may be empty
};

// What the save picture dialog is opened with. Its file types are numbered from 1 in the
// filter's order.
struct SavePictureRequest {
  FileDialogRequest file;
  int fileType = 1; // the file type selected when the dialog opens
};

// The name the user confirmed in the save picture dialog, and the file type then selected.
struct SavePictureChoice {
  QString path;
  int fileType = 1;
};

// Every modal question the window asks goes through here, so tests can script the
// answers and read back what was shown.
class Dialogs {
public:
  virtual ~Dialogs() = default;

  // The folder browser; nullopt when cancelled.
  virtual std::optional<QString> browseForFolder(QWidget* owner, const QString& title) = 0;
  // The open and save file dialogs; nullopt when cancelled. The save dialog asks
  // before an existing file is replaced.
  virtual std::optional<QString> openFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> saveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  // The save dialog for pictures, which previews the highlighted picture file; nullopt when
  // cancelled. Asks before an existing file is replaced.
  virtual std::optional<SavePictureChoice>
  savePictureFileName(QWidget* owner, const SavePictureRequest& request) = 0;
  // The input box: the edited text on OK, the default text on Cancel.
  virtual QString inputBox(QWidget* owner, const QString& title, const QString& prompt,
                           const QString& defaultText) = 0;
  // A plain message box: title "Lantavue", no icon, one OK button.
  virtual void showMessage(QWidget* owner, const QString& text) = 0;
  // The error box: title "Lantavue", error icon, one OK button; text as it is shown.
  virtual void showError(QWidget* owner, const QString& text) = 0;
  // The confirmation box: title "Confirm", question icon, Yes/No/Cancel, Yes the default,
  // Escape as Cancel, its top-left corner at the given screen point.
  virtual Answer confirm(QWidget* owner, const QString& text, QPoint topLeft) = 0;
  // The colour dialog, opened at `initial`, custom colours offered, solid colours only; the
  // chosen colour, or nullopt when cancelled.
  virtual std::optional<QColor> chooseColour(QWidget* owner, const QColor& initial) = 0;
  // A plain message box like showMessage, but centred on the screen rather than on the owner.
  virtual void showScreenCentredMessage(QWidget* owner, const QString& text) = 0;
  // The print dialog on the program's printer; true when the user confirmed, and what the user
  // chose there (printer, paper, copies) is then the printer's setting.
  virtual bool printDialog(QWidget* owner, QPrinter& printer) = 0;
  // The printer setup dialog: printer, paper and orientation for later prints; true when the
  // user confirmed, the choices then being the printer's setting.
  virtual bool printerSetupDialog(QWidget* owner, QPrinter& printer) = 0;
};

// "desc|pattern|desc|pattern" to Qt's "desc;;desc" form (the description already
// holds the pattern in brackets).
QString qtFilterOf(const QString& pipeFilter);

} // namespace lantavue
