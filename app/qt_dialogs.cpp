#include "app/qt_dialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace lantavue {

namespace {

const QString kTitle = QStringLiteral("Lantavue");

std::optional<QString> runFileDialog(QWidget* owner, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  // The open dialog accepts a name that does not exist: it then reads as an empty list.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(qtFilterOf(request.filter));
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.directory.isEmpty())
    dialog.setDirectory(request.directory);
  if (!request.fileName.isEmpty())
    dialog.selectFile(request.fileName);
  // The save dialog asks before replacing a file; Qt does that unless told not to.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return QDir::cleanPath(dialog.selectedFiles().front());
}

// A message box in the middle of its screen. It stays the window's child, so the window system
// keeps it above the window even in full-screen mode; it is moved once it knows its size.
class ScreenCentredMessageBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (event->spontaneous())
      return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }
};

} // namespace

std::optional<QString> QtDialogs::browseForFolder(QWidget* owner, const QString& title) {
  // Opens at the top of the user's own files, not at the previous folder.
  QFileDialog dialog(owner, title, QDir::homePath());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return QDir::cleanPath(dialog.selectedFiles().front());
}

std::optional<QString> QtDialogs::openFileName(QWidget* owner, const FileDialogRequest& request) {
  return runFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::saveFileName(QWidget* owner, const FileDialogRequest& request) {
  return runFileDialog(owner, request, QFileDialog::AcceptSave);
}

void QtDialogs::showMessage(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, owner);
  box.exec();
}

void QtDialogs::showError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, owner);
  box.exec();
}

Answer QtDialogs::confirm(QWidget* owner, const QString& text, QPoint topLeft) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  box.move(topLeft);
  switch (box.exec()) {
  case QMessageBox::Yes:
    return Answer::Yes;
  case QMessageBox::No:
    return Answer::No;
  default:
    return Answer::Cancel;
  }
}

std::optional<QColor> QtDialogs::chooseColour(QWidget* owner, const QColor& initial) {
  // Without the alpha channel option the dialog offers solid colours only.
  QColorDialog dialog(initial, owner);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.selectedColor();
}

void QtDialogs::showScreenCentredMessage(QWidget* owner, const QString& text) {
  ScreenCentredMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, owner);
  box.exec();
}

bool QtDialogs::printDialog(QWidget* owner, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::printerSetupDialog(QWidget* owner, QPrinter& printer) {
  // Qt's page setup dialog offers no choice of printer, so the setup is the print dialog
  // confirmed with OK: the printer, and under its properties the paper and orientation.
  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
      confirm->setText(QStringLiteral("OK"));
  }
  return dialog.exec() == QDialog::Accepted;
}

} // namespace lantavue
