#include "window/form/main_window.h"

#include "core/files/colour_names.h"
#include "core/files/volume.h"
#include "core/show/file_lookup.h"
#include "window/app/error_guard.h"
#include "window/app/icons.h"
#include "window/form/dialogs.h"
#include "window/form/display_panel.h"
#include "window/form/file_name_text.h"
#include "window/form/load_ahead.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"
#include "window/form/picture_printer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace lantavue {

TForm1::TForm1(WindowFiles files, std::unique_ptr<Dialogs> dialogs, VolumeProbe volumeReady)
    : imageList_(std::make_unique<ImageList>()), files_(std::move(files)),
      dialogs_(std::move(dialogs)),
      volumeReady_(volumeReady ? std::move(volumeReady) : VolumeProbe(&volumeIsReady)),
      fileLookup_(std::make_unique<FileLookup>()) {
  BackgroundColour = clAppWorkSpace;
  buildControls();
  buildMenus();
  applyBackgroundColour();
  connectApp();
  connectShow();
  connectNavigation();
  connectFolderCommands();
  connectPlaylistCommands();
  connectFullScreen();
  connectRotateCommands();
  connectSaveCommands();
  connectRenameCommands();
  connectPrintCommands();
  connectViewOptions();
  connectMenuEnabling();
  connectHelp();
  connectDesktop();

  // The design's client area; the menu bar comes on top of it.
  const QSize client(657, 414);
  const QSize outer(client.width(), client.height() + menuBar()->sizeHint().height());
  setMinimumSize(outer);
  resize(outer);

  guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::guarded(const std::function<void()>& handler) {
  runGuarded(*dialogs_, this, handler);
  desktopLooksAgain();
}

void TForm1::connectApp() {
  wire(Exit1, &QAction::triggered, &TForm1::Exit1Click);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(Image1->mapToGlobal(pos)); });
  // Key preview: the window's own handle receives every key before any control.
  winId();
  windowHandle()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    guarded([this, key] { FormKeyDown(key); });
  }
  // The key goes on to the control that has the focus.
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  bool finished = false;
  guarded([&] {
    FormCloseQuery(canClose);
    finished = true;
  });
  // A close question that failed part-way (a playlist that could not be saved)
  // keeps the window open.
  if (finished && canClose) {
    leaveDesktop();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::setStepButtonsEnabled(bool enabled) {
  for (QWidget* button : std::initializer_list<QWidget*>{btnPrevious, btnNext, btnRun, btnRewind,
                                                         btnFF, btnRotate, btnRotateRev})
    button->setEnabled(enabled);
}

bool TForm1::volumeReady(const QString& path) const {
  return volumeReady_(nameBytes(path));
}

void TForm1::showInsertDiskMessage(const QString& path) {
  dialogs_->showMessage(this,
                        QString::fromStdString(insertDiskMessage(mountPointOf(nameBytes(path)))));
}

QPoint TForm1::confirmBoxPosition() const {
  const QRect frame = frameGeometry();
  return {frame.left() + frame.width() / 2 - 150, frame.top() + frame.height() / 2 - 100};
}

void TForm1::applyBackgroundColour() {
  const Rgb rgb = colourToRgb(BackgroundColour);
  Panel4->setColour(QColor(rgb.r, rgb.g, rgb.b));
}

void TForm1::applyOptionIcons() {
  mnuStretch->setIcon(imageList_->icon(mnuStretch->isChecked() ? kStretchOnIcon : kStretchOffIcon));
  mnuIgnore->setIcon(mnuIgnore->isChecked() ? imageList_->icon(kIgnoreOnIcon) : QIcon());
}

bool TForm1::entryChecked(std::int32_t index) const {
  return ListBox1->isChecked(index);
}

void TForm1::showRotateButtonForDirection() {
  btnRotate->setVisible(!mnuReverse->isChecked());
  btnRotateRev->setVisible(mnuReverse->isChecked());
}

} // namespace lantavue
