// Full-screen mode: no frame, no status bar, the list reduced to a strip.
#include "core/view/window_restore.h"
#include "window/form/main_window.h"
#include "window/form/window_design.h"
#include "window/form/window_system.h"

#include <QFrame>
#include <QSplitter>
#include <QStatusBar>

namespace lantavue {

namespace {

using namespace design;

constexpr int kListStripWidth = 3;

void setListPaneWidth(QSplitter* splitter, int width) {
  const QList<int> sizes = splitter->sizes();
  splitter->setSizes({width, sizes.value(0) + sizes.value(1) - width});
}

} // namespace

void TForm1::connectFullScreen() {
  wire(FullScreen1, &QAction::triggered, &TForm1::FullScreen1Click);
  wire(FullScreen2, &QAction::triggered, &TForm1::FullScreen2Click);
  wire(ExitFullScreen1, &QAction::triggered, &TForm1::ExitFullScreen1Click);
  wire(ExitFullScreen2, &QAction::triggered, &TForm1::ExitFullScreen2Click);
}

bool TForm1::isFullScreenMode() const {
  return StatusBar1->height() == 0;
}

void TForm1::FormKeyDown(int key) {
  if (isFullScreenMode() && key == Qt::Key_Escape)
    ExitFullScreen1Click();
}

void TForm1::FullScreen1Click() {
  const QRect outer = frameGeometry();
  SavedWidth = outer.width();
  SavedHeight = outer.height();
  SavedLeft = outer.left();
  SavedTop = outer.top();
  const QRect inner = geometry();
  savedFrameMargins_ = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                outer.right() - inner.right(), outer.bottom() - inner.bottom());
  savedMaximised_ = isMaximized();
  StatusBar1->setFixedHeight(0);
  setListPaneWidth(Splitter1, kListStripWidth);
  // The window system's full-screen state takes the frame and caption bar away and
  // fills the screen, without re-creating the window as a change of frame flags would. It is
  // laid over a maximised state rather than replacing it, so that a compositor that keeps the
  // bounds to itself can give the maximised window back.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
}

void TForm1::FullScreen2Click() {
  FullScreen1Click();
}

void TForm1::ExitFullScreen1Click() {
  // The saved bounds are the outer frame; Qt places a window by its inner geometry. The frame
  // is measured as it was on entering: right after showNormal() the window system may not have
  // given the frame back yet, and the saved bounds would then land as inner geometry.
  const QMargins& frame = savedFrameMargins_;
  const WindowRestore restore =
      restoreFromFullScreen({SavedLeft, SavedTop, SavedWidth, SavedHeight},
                            {frame.left(), frame.top(), frame.right(), frame.bottom()},
                            savedMaximised_, clientPlacesWindows());
  const ScreenRect& bounds = restore.inner;
  if (restore.maximised) {
    setWindowState(Qt::WindowMaximized);
  } else {
    showNormal();
    if (restore.placed)
      setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    else
      resize(bounds.width, bounds.height);
  }
  setListPaneWidth(Splitter1, kListPaneWidth);
  Panel3->setFixedHeight(kButtonBarHeight);
  StatusBar1->setFixedHeight(kStatusBarHeight);
}

void TForm1::ExitFullScreen2Click() {
  ExitFullScreen1Click();
}

} // namespace lantavue
