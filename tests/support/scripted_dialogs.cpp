/*
 * Stands in for the user in window tests: a dialog call first records what it was asked to show,
 * then takes its answer from the front of the queue the test filled for that kind of dialog.
 * Recording comes first so that the request can be inspected even when no answer was queued.
 * Message dialogs only record. The two printer dialogs share applyChoice, which may also change
 * the printer.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace lantavue::test {

namespace {

// The failure is non-fatal, so the test runs on with the cancel value. Callers passing
// std::nullopt name T themselves, because deduction from the queue and from nullopt would
// disagree.
template <typename T> T nextAnswer(std::deque<T>& queue, const char* what, T cancel) {
  if (queue.empty()) {
    ADD_FAILURE() << "unexpected " << what;
    return cancel;
  }
  T answer = queue.front();
  queue.pop_front();
  return answer;
}

bool applyChoice(std::deque<ScriptedDialogs::PrinterChoice>& queue, const char* what,
                 QPrinter& printer) {
  const ScriptedDialogs::PrinterChoice choice =
      nextAnswer<ScriptedDialogs::PrinterChoice>(queue, what, std::nullopt);
  if (!choice)
    return false;
  // A confirmed answer may hold an empty function, meaning that the printer stays as it is;
  // calling it would throw std::bad_function_call.
  if (*choice)
    (*choice)(printer);
  return true;
}

} // namespace

std::optional<QString> ScriptedDialogs::browseForFolder(QWidget*, const QString& title) {
  folderTitles << title;
  return nextAnswer<std::optional<QString>>(folders, "folder browser", std::nullopt);
}

std::optional<QString> ScriptedDialogs::openFileName(QWidget*, const FileDialogRequest& request) {
  openRequests.push_back(request);
  return nextAnswer<std::optional<QString>>(openFiles, "open dialog", std::nullopt);
}

std::optional<QString> ScriptedDialogs::saveFileName(QWidget*, const FileDialogRequest& request) {
  saveRequests.push_back(request);
  return nextAnswer<std::optional<QString>>(saveFiles, "save dialog", std::nullopt);
}

std::optional<SavePictureChoice>
ScriptedDialogs::savePictureFileName(QWidget*, const SavePictureRequest& request) {
  savePictureRequests.push_back(request);
  return nextAnswer<std::optional<SavePictureChoice>>(savePictures, "save picture dialog",
                                                      std::nullopt);
}

QString ScriptedDialogs::inputBox(QWidget*, const QString& title, const QString& prompt,
                                  const QString& defaultText) {
  inputBoxes.push_back({title, prompt, defaultText});
  // Cancel gives back the default text, so the caller sees the same result as when the user
  // confirms it unchanged. A queued empty string is an answer of its own and comes back empty.
  return nextAnswer<std::optional<QString>>(inputs, "input box", std::nullopt)
      .value_or(defaultText);
}

void ScriptedDialogs::showMessage(QWidget*, const QString& text) {
  messages << text;
}

void ScriptedDialogs::showError(QWidget*, const QString& text) {
  errors << text;
}

Answer ScriptedDialogs::confirm(QWidget*, const QString& text, QPoint topLeft) {
  confirmations << text;
  confirmPositions.push_back(topLeft);
  return nextAnswer(answers, "confirmation", Answer::Cancel);
}

std::optional<QColor> ScriptedDialogs::chooseColour(QWidget*, const QColor& initial) {
  colourStarts.push_back(initial);
  return nextAnswer<std::optional<QColor>>(colours, "colour dialog", std::nullopt);
}

void ScriptedDialogs::showScreenCentredMessage(QWidget*, const QString& text) {
  screenCentredMessages << text;
}

bool ScriptedDialogs::printDialog(QWidget*, QPrinter& printer) {
  ++printDialogsShown;
  return applyChoice(printChoices, "print dialog", printer);
}

bool ScriptedDialogs::printerSetupDialog(QWidget*, QPrinter& printer) {
  ++setupDialogsShown;
  return applyChoice(setupChoices, "printer setup dialog", printer);
}

} // namespace lantavue::test
