#pragma once

#include "window/form/dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace lantavue::test {

// Dialogs that answer from queues filled by the test and record what was shown.
// A question with no queued answer fails the test and is answered with a cancel.
class ScriptedDialogs final : public Dialogs {
public:
  std::deque<std::optional<QString>> folders;
  std::deque<std::optional<QString>> openFiles;
  std::deque<std::optional<QString>> saveFiles;
  std::deque<Answer> answers;
  std::deque<std::optional<SavePictureChoice>> savePictures;
  // An input box answer: the text the user leaves in the box and confirms, or nullopt for Cancel.
  std::deque<std::optional<QString>> inputs;
  std::deque<std::optional<QColor>> colours;
  // A print or printer setup answer: cancelled (nullopt), or confirmed after making the user's
  // choices on the printer.
  using PrinterChoice = std::optional<std::function<void(QPrinter&)>>;
  std::deque<PrinterChoice> printChoices;
  std::deque<PrinterChoice> setupChoices;

  QStringList messages;
  QStringList errors;
  QStringList folderTitles;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::vector<SavePictureRequest> savePictureRequests;
  // Each input box asked: its title, prompt and default text.
  std::vector<QStringList> inputBoxes;
  QStringList confirmations;
  std::vector<QPoint> confirmPositions;
  std::vector<QColor> colourStarts;
  QStringList screenCentredMessages;
  int printDialogsShown = 0;
  int setupDialogsShown = 0;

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

} // namespace lantavue::test
