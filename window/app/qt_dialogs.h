#pragma once

#include "window/form/dialogs.h"

namespace lantavue {

// The program's dialogs, made of Qt's standard dialogs and message boxes.
class QtDialogs : public Dialogs {
public:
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
};

} // namespace lantavue
