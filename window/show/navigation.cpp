// Stepping by hand, clicks and keys in the list, Run/Pause and the interval panel.
#include "window/form/main_window.h"
#include "window/form/picture_list.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace lantavue {

void TForm1::connectNavigation() {
  wire(btnNext, &QPushButton::clicked, &TForm1::btnNextClick);
  wire(btnPrevious, &QPushButton::clicked, &TForm1::btnPreviousClick);
  wire(btnRewind, &QToolButton::clicked, &TForm1::btnRewindClick);
  wire(btnFF, &QToolButton::clicked, &TForm1::btnFFClick);
  wire(btnRun, &QPushButton::clicked, &TForm1::btnRunClick);
  wire(btnInterval, &QToolButton::clicked, &TForm1::btnIntervalClick);
  wire(Image2, &QPushButton::clicked, &TForm1::Image2Click);
  wire(ListBox1, &PictureList::mouseReleased, &TForm1::ListBox1MouseUp);
  connect(ListBox1, &PictureList::keyReleased, this,
          [this](int key) { guarded([this, key] { ListBox1KeyUp(key); }); });
  wire(spInterval, &QSpinBox::valueChanged, &TForm1::spIntervalChange);
  // While the user types, the box's value is the number its text holds. A text that holds
  // none (emptied, a lone sign) leaves Qt's value where it was, but counts as 1 second; the
  // value's own interval comes back with a number, or when the box puts its value back.
  // The box's own signal is silent while its text is no number, so its editor is asked.
  connect(spInterval->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this] {
    bool isNumber = false;
    spInterval->cleanText().toInt(&isNumber);
    const int milliseconds = (isNumber ? spInterval->value() : 1) * 1000;
    // Setting a running timer's interval starts its countdown afresh, so only a change does.
    if (Timer1->interval() != milliseconds)
      Timer1->setInterval(milliseconds);
  });
}

void TForm1::btnRewindClick() {
  CurrentIndex = 0;
  ShowImage(CurrentIndex, QStringLiteral("btnRewind"));
}

void TForm1::btnFFClick() {
  CurrentIndex = ListBox1->count() - 1;
  ShowImage(CurrentIndex, QStringLiteral("btnFF"));
}

void TForm1::ListBox1MouseUp() {
  CurrentIndex = ListBox1->itemIndex();
  ShowImage(CurrentIndex, QStringLiteral("ListBox1"));
}

void TForm1::ListBox1KeyUp(int key) {
  if (key == Qt::Key_Down)
    btnNextClick();
  else if (key == Qt::Key_Up)
    btnPreviousClick();
}

bool TForm1::showRunning() const {
  return btnRun->text() != QStringLiteral("Run");
}

void TForm1::btnRunClick() {
  if (!showRunning()) {
    // The first step runs while the caption still reads "Run", so the display leaves
    // the timer off; it starts here, counting from the picture on screen.
    Timer1Timer();
    btnRun->setText(QStringLiteral("Pause"));
    Timer1->start();
    btnRotate->setEnabled(false);
    btnRotateRev->setEnabled(false);
  } else {
    btnRun->setText(QStringLiteral("Run"));
    Timer1->stop();
    btnRotate->setEnabled(true);
    btnRotateRev->setEnabled(true);
  }
  runStateChanged();
}

void TForm1::btnIntervalClick() {
  Panel5->setHidden(!Panel5->isHidden());
}

void TForm1::Image2Click() {
  Panel5->hide();
}

void TForm1::spIntervalChange() {
  // Changing the interval of a running timer starts a fresh countdown.
  Timer1->setInterval(spInterval->value() * 1000);
}

} // namespace lantavue
