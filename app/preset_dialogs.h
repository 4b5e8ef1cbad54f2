#pragma once

#include "form/dialogs.h"

#include <memory>

namespace lantavue {

// Answers the next folder browser or open-file question with a path given in advance (the
// command line's), as if the user had chosen it there; every other question, and every later
// one, goes to the dialogs it wraps.
class PresetDialogs final : public Dialogs {
public:
  PresetDialogs(std::unique_ptr<Dialogs> inner, std::optional<QString> folder,
                std::optional<QString> openFile);

  std::optional<QString> browseForFolder(QWidget* owner, const QString& title) override;
  std::optional<QString> openFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<SavePictureChoice> savePictureFileName(QWidget* owner,
                                                       const SavePictureRequest& request) override;
  QString inputBox(QWidget* owner, const QString& title, const QString& prompt,
                   const QString& defaultText) override;
  void showMessage(QWidget* owner, const QString& text) override;
  void showError(QWidget* owner, const QString& text) override;
  Answer confirm(QWidget* owner, const QString& text, QPoint topLeft) override;
  std::optional<QColor> chooseColour(QWidget* owner, const QColor& initial) override;
  void showScreenCentredMessage(QWidget* owner, const QString& text) override;
  bool printDialog(QWidget* owner, QPrinter& printer) override;
  bool printerSetupDialog(QWidget* owner, QPrinter& printer) override;

private:
  std::unique_ptr<Dialogs> inner_;
  std::optional<QString> folder_;
  std::optional<QString> openFile_;
};

} // namespace lantavue
