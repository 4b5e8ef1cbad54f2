#pragma once

#include "form/dialogs.h"

#include <QStringList>

#include <deque>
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

  QStringList messages;
  QStringList errors;
  QStringList folderTitles;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  QStringList confirmations;
  std::vector<QPoint> confirmPositions;

  std::optional<QString> browseForFolder(QWidget* owner, const QString& title) override;
  std::optional<QString> openFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(QWidget* owner, const FileDialogRequest& request) override;
  void showMessage(QWidget* owner, const QString& text) override;
  void showError(QWidget* owner, const QString& text) override;
  Answer confirm(QWidget* owner, const QString& text, QPoint topLeft) override;
};

} // namespace lantavue::test
