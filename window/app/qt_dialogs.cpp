#include "window/app/qt_dialogs.h"

#include "window/app/save_picture_dialog.h"
#include "window/form/picture_preview.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

#include <algorithm>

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

// The extension each file type of a "description|pattern|..." filter gives, without its dot.
QStringList patternSuffixes(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList suffixes;
  for (qsizetype i = 1; i < parts.size(); i += 2)
    suffixes << QFileInfo(parts[i]).suffix();
  return suffixes;
}

// How wide a window must be for the window manager to show its whole title. The title bar's font
// and buttons are the window manager's, and the program cannot ask for them; so it reckons with
// the title in the window's own font made bold, as title bars draw it, and beside it a square as
// high as the style's title bar for each of the window's icon and its three buttons, and two
// more for the space around them.
int widthForTitle(const QWidget& window, const QString& title) {
  QFont font = window.font();
  font.setBold(true);
  const int square = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return QFontMetrics(font).horizontalAdvance(title) + 6 * square;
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

// A message box whose outer frame, title bar and border included, has its top-left corner at a
// given screen point. Qt hands a window moved before it is shown to the window manager by its
// client area once the box has set its own size, which it does only as it is shown; so the point
// is given again then, as the frame's position, and the window manager places the frame there
// when it maps the box.
class FramePlacedMessageBox : public QMessageBox {
public:
  FramePlacedMessageBox(QPoint frameTopLeft, Icon icon, const QString& title, const QString& text,
                        StandardButtons buttons, QWidget* owner)
      : QMessageBox(icon, title, text, buttons, owner), frameTopLeft_(frameTopLeft) {
    // Not centred on the owner.
    move(frameTopLeft);
  }

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QWindow* window = windowHandle();
    if (event->spontaneous() || window == nullptr)
      return;
    // The native window does not have the box's size yet; given it first, the frame position
    // is the last word on the window's geometry before it is mapped.
    window->resize(size());
    window->setFramePosition(frameTopLeft_);
  }

private:
  QPoint frameTopLeft_;
};

} // namespace

std::optional<SavePictureChoice> QtDialogs::savePictureFileName(QWidget* owner,
                                                                const SavePictureRequest& request) {
  // Qt's own dialog rather than the desktop's, so that the preview can stand beside its list.
  SavePictureFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(qtFilterOf(request.file.filter));
  const QStringList types = dialog.nameFilters();
  const QStringList suffixes = patternSuffixes(request.file.filter);
  if (request.fileType >= 1 && request.fileType <= types.size())
    dialog.selectNameFilter(types[request.fileType - 1]);
  dialog.setDefaultSuffix(request.file.defaultSuffix);
  // A name typed without an extension takes that of the file type chosen in the dialog.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& type) {
    const qsizetype i = types.indexOf(type);
    if (i >= 0 && i < suffixes.size())
      dialog.setDefaultSuffix(suffixes[i]);
  });
  if (!request.file.directory.isEmpty())
    dialog.setDirectory(request.file.directory);
  if (!request.file.fileName.isEmpty())
    dialog.selectFile(request.file.fileName);

  auto* preview = new PicturePreview(&dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  const qsizetype type = types.indexOf(dialog.selectedNameFilter());
  return SavePictureChoice{QDir::cleanPath(dialog.selectedFiles().front()),
                           type >= 0 ? static_cast<int>(type) + 1 : request.fileType};
}

QString QtDialogs::inputBox(QWidget* owner, const QString& title, const QString& prompt,
                            const QString& defaultText) {
  QInputDialog dialog(owner);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  // Its own size fits the prompt and the field, which can be narrower than the title.
  dialog.adjustSize();
  dialog.resize(std::max(dialog.width(), widthForTitle(dialog, title)), dialog.height());
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
}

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
  FramePlacedMessageBox box(topLeft, QMessageBox::Question, QStringLiteral("Confirm"), text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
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
