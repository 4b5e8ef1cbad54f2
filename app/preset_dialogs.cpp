/*
 * Serves at most one folder question and one open-file question from values stored at
 * construction, and forwards everything else to the wrapped Dialogs. The two stored answers are
 * independent, so using one leaves the other waiting. Callers see only the Dialogs interface and
 * run the same code whichever side answered.
 */
#include "app/preset_dialogs.h"

#include <utility>

namespace lantavue {

// Takes ownership of inner, which must not be null: the forwarding methods dereference it without
// a check.
PresetDialogs::PresetDialogs(std::unique_ptr<Dialogs> inner, std::optional<QString> folder,
                             std::optional<QString> openFile)
    : inner_(std::move(inner)), folder_(std::move(folder)), openFile_(std::move(openFile)) {}

std::optional<QString> PresetDialogs::browseForFolder(QWidget* owner, const QString& title) {
  // std::exchange hands out the stored path and empties folder_ in one step. If it holds "/a", the
  // first call returns "/a" with no dialog shown and the second reaches inner_.
  if (folder_)
    return std::exchange(folder_, std::nullopt);
  return inner_->browseForFolder(owner, title);
}

std::optional<QString> PresetDialogs::openFileName(QWidget* owner,
                                                   const FileDialogRequest& request) {
  // Tests whether a value is present, not whether it has text, so a stored empty string would also
  // be returned once.
  if (openFile_)
    return std::exchange(openFile_, std::nullopt);
  return inner_->openFileName(owner, request);
}

std::optional<QString> PresetDialogs::saveFileName(QWidget* owner,
                                                   const FileDialogRequest& request) {
  return inner_->saveFileName(owner, request);
}

std::optional<SavePictureChoice>
PresetDialogs::savePictureFileName(QWidget* owner, const SavePictureRequest& request) {
  return inner_->savePictureFileName(owner, request);
}

QString PresetDialogs::inputBox(QWidget* owner, const QString& title, const QString& prompt,
                                const QString& defaultText) {
  return inner_->inputBox(owner, title, prompt, defaultText);
}

void PresetDialogs::showMessage(QWidget* owner, const QString& text) {
  inner_->showMessage(owner, text);
}

void PresetDialogs::showError(QWidget* owner, const QString& text) {
  inner_->showError(owner, text);
}

Answer PresetDialogs::confirm(QWidget* owner, const QString& text, QPoint topLeft) {
  return inner_->confirm(owner, text, topLeft);
}

std::optional<QColor> PresetDialogs::chooseColour(QWidget* owner, const QColor& initial) {
  return inner_->chooseColour(owner, initial);
}

void PresetDialogs::showScreenCentredMessage(QWidget* owner, const QString& text) {
  inner_->showScreenCentredMessage(owner, text);
}

bool PresetDialogs::printDialog(QWidget* owner, QPrinter& printer) {
  return inner_->printDialog(owner, printer);
}

bool PresetDialogs::printerSetupDialog(QWidget* owner, QPrinter& printer) {
  return inner_->printerSetupDialog(owner, printer);
}

} // namespace lantavue
