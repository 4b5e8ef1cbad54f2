// ShowImage, the red row, the turning of the shown picture and the three steps.
#include "app/main_window.h"
#include "platform/codecs/picture_file.h"
#include "show/picture_area.h"
#include "show/picture_list.h"
#include "show/rotation.h"
#include "show/stepping.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace lantavue {

namespace {

// The busy pointer for as long as a turn takes.
class BusyCursor {
public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The turn a rotation marker records, in degrees clockwise; 0 for no marker.
int markerTurn(QChar marker) {
  if (marker == QLatin1Char('~'))
    return 90;
  if (marker == QLatin1Char('+'))
    return 180;
  if (marker == QLatin1Char('%'))
    return -90;
  return 0;
}

bool isStepOrigin(const QString& origin) {
  return origin == QStringLiteral("btnNext") || origin == QStringLiteral("btnPrevious") ||
         origin == QStringLiteral("Timer1");
}

} // namespace

void TForm1::connectShow() {
  connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
}

void TForm1::ShowImage(std::int32_t& index, const QString& origin) {
  // With "Ignore Missing Pictures" on, a step that lands on a missing picture takes
  // further steps the same way until a picture is there. The chain is a loop, not
  // nested calls, so a long run of missing entries cannot exhaust the stack, and
  // it ends after one pass over the list.
  const std::int32_t start = index;
  for (std::int32_t tried = 1;; ++tried) {
    if (showEntry(index) != ShowResult::Missing)
      return;
    if (mnuIgnore->isChecked() && !isStepOrigin(origin))
      return;
    const bool skip = mnuIgnore->isChecked() && tried < ListBox1->count() && stepForSkip(origin) &&
                      index != start;
    if (!skip) {
      Panel6->show();
      Image1->clear();
      return;
    }
  }
}

bool TForm1::stepForSkip(const QString& origin) {
  const std::int32_t n = ListBox1->count();
  if (origin == QStringLiteral("Timer1")) {
    const TimerStep step = timerStep(CurrentIndex, n, rbAll->isChecked(),
                                     [this](std::int32_t i) { return ListBox1->isChecked(i); });
    CurrentIndex = step.index;
    return step.show;
  }
  CurrentIndex = origin == QStringLiteral("btnNext") ? nextIndex(CurrentIndex, n)
                                                     : previousIndex(CurrentIndex, n);
  PlaylistModified = true;
  return true;
}

TForm1::ShowResult TForm1::showEntry(std::int32_t index) {
  Image1->setStretch(mnuStretch->isChecked());
  Panel6->hide();
  const std::int32_t n = ListBox1->count();
  if (n == 0 || index < 0 || index >= n)
    return ShowResult::NothingToShow;
  if (ListBox1->isVisibleTo(this))
    ListBox1->setItemIndex(index);

  QString name = ListBox1->text(index);
  QChar marker;
  if (markerTurn(name.isEmpty() ? QChar() : name.front()) != 0) {
    marker = name.front();
    name.remove(0, 1);
  }
  const std::string folder = PictureFolder.toStdString();
  const std::string found = fileLookup_.find(folder, name.toStdString());
  const QString path = QString::fromStdString(
      found.empty() ? joinPath(folder, lowerAscii(name.toStdString())) : found);
  StatusPanels[0]->setText(path);
  if (found.empty()) {
    MarkAsBad(index);
    Label2->setText(QStringLiteral("Unable to locate picture...\r\n") + path);
    return ShowResult::Missing;
  }

  // The countdown restarts once the picture, turned, is on screen, so a slow load
  // never shortens the time a picture is shown.
  Timer1->stop();
  bool loaded = false;
  const PictureKind kind = pictureKindOf(found);
  if (kind != PictureKind::None) {
    try {
      Bitmap bitmap = readPictureFile(found, kind);
      const QString size = QStringLiteral("%1 x %2").arg(bitmap.width()).arg(bitmap.height());
      Image1->setBitmap(std::move(bitmap));
      StatusPanels[1]->setText(size);
      StatusPanels[2]->setText(QStringLiteral("  %1/%2").arg(qint64{CurrentIndex} + 1).arg(n));
      loaded = true;
    } catch (...) {
      // Damaged or mislabelled pictures are shown only as a red row.
      MarkAsBad(index);
    }
  }
  if (loaded && !marker.isNull())
    Rotate(markerTurn(marker));
  if (btnRun->text() == QStringLiteral("Pause"))
    Timer1->start();
  return loaded ? ShowResult::Shown : ShowResult::NotLoaded;
}

void TForm1::MarkAsBad(std::int32_t& index) {
  ListBox1->markBad(index);
}

void TForm1::Rotate(std::int32_t degrees) {
  const BusyCursor busy;
  Image1->setBitmap(rotateByDegrees(Image1->bitmap(), degrees));
}

void TForm1::btnNextClick() {
  const std::int32_t n = ListBox1->count();
  CurrentIndex = nextIndex(CurrentIndex, n);
  if (n > 0) {
    ShowImage(CurrentIndex, QStringLiteral("btnNext"));
    PlaylistModified = true;
  }
}

void TForm1::btnPreviousClick() {
  const std::int32_t n = ListBox1->count();
  CurrentIndex = previousIndex(CurrentIndex, n);
  if (n > 0) {
    ShowImage(CurrentIndex, QStringLiteral("btnPrevious"));
    PlaylistModified = true;
  }
}

void TForm1::Timer1Timer() {
  const TimerStep step = timerStep(CurrentIndex, ListBox1->count(), rbAll->isChecked(),
                                   [this](std::int32_t i) { return ListBox1->isChecked(i); });
  CurrentIndex = step.index;
  if (step.show)
    ShowImage(CurrentIndex, QStringLiteral("Timer1"));
}

} // namespace lantavue
