// ShowImage, the red row, the turning of the shown picture and the three steps.
#include "core/show/rotation.h"
#include "core/show/shown_entry.h"
#include "core/show/step_prediction.h"
#include "core/show/stepping.h"
#include "window/form/file_name_text.h"
#include "window/form/load_ahead.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <optional>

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

// The step a request came from, by its origin name; only the three steps pass over a missing
// picture. Every other name behaves alike.
std::optional<Step> stepOfOrigin(const QString& origin) {
  if (origin == QStringLiteral("btnNext"))
    return Step::Next;
  if (origin == QStringLiteral("btnPrevious"))
    return Step::Previous;
  if (origin == QStringLiteral("Timer1"))
    return Step::Timer;
  return std::nullopt;
}

} // namespace

void TForm1::connectShow() {
  loadAhead_ = std::make_unique<LoadAhead>(std::make_unique<WorkerThread>());
  loadAhead_->setScreenProfile(Image1->screenProfile());
  connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
  // What the next step shows can change between steps: the show mode, the check marks, and
  // Run or Pause (queued, so that it comes after the run state has changed).
  const auto predictAgain = [this] { guarded([this] { prepareNextPicture(); }); };
  connect(rbAll, &QRadioButton::toggled, this, predictAgain);
  connect(&ListBox1->entries(), &PictureListModel::dataChanged, this,
          [predictAgain](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.contains(Qt::CheckStateRole))
              predictAgain();
          });
  connect(btnRun, &QPushButton::clicked, this, predictAgain, Qt::QueuedConnection);
  connect(&ListBox1->entries(), &PictureListModel::dataChanged, this, &TForm1::followShownEntry);
  connect(&ListBox1->entries(), &PictureListModel::modelReset, this, [this] {
    if (shownPicture_)
      shownPicture_->index = -1;
  });
}

void TForm1::followShownEntry(const QModelIndex& first, const QModelIndex& last) {
  if (shownPicture_ && shownPicture_->index >= first.row() && shownPicture_->index <= last.row())
    shownPicture_->entry = ListBox1->text(shownPicture_->index);
}

void TForm1::setPictureReader(PictureReader reader) {
  loadAhead_->setReader(reader);
  readPicture_ = std::move(reader);
}

void TForm1::ShowImage(std::int32_t& index, const QString& origin) {
  showOrPassOver(index, origin);
  prepareNextPicture();
}

void TForm1::showOrPassOver(std::int32_t& index, const QString& origin) {
  const std::optional<Step> step = stepOfOrigin(origin);
  if (showEntry(index))
    return;
  if (mnuIgnore->isChecked()) {
    if (!step)
      return;
    // The skip walks on from the missing entry in the step's direction, moving CurrentIndex as
    // the steps do. A loop rather than nested calls, so a long run of missing entries cannot
    // exhaust the stack; it ends after one pass over the list.
    const SkipWalk walk = skipMissing(
        index, ListBox1->count(), *step, rbAll->isChecked(),
        [this](std::int32_t i) { return entryChecked(i); },
        [this](std::int32_t i) {
          CurrentIndex = i;
          return showEntry(i);
        });
    CurrentIndex = walk.index;
    if (walk.steps > 0 && *step != Step::Timer)
      PlaylistModified = true;
    if (walk.found)
      return;
  }
  Panel6->show();
  Image1->clear();
  shownPicture_.reset();
}

bool TForm1::showEntry(std::int32_t index) {
  Image1->setStretch(mnuStretch->isChecked());
  Panel6->hide();
  const std::int32_t n = ListBox1->count();
  if (n == 0 || index < 0 || index >= n)
    return true;
  if (ListBox1->isVisibleTo(this))
    ListBox1->setItemIndex(index);

  // A picture read at this moment decodes into memory a picture that left the screen gave up.
  QImage display;
  ShownEntry entry = loadEntry(
      nameBytes(PictureFolder), nameBytes(entryAsFileName(ListBox1->text(index))), *fileLookup_,
      [this, &display](const std::string& path) -> std::optional<Bitmap> {
        std::optional<PreparedPicture> prepared =
            loadAhead_->take(path, PictureArea::displayLimit());
        if (!prepared)
          return std::nullopt;
        display = std::move(prepared->display);
        return std::move(prepared->bitmap);
      },
      &loadAhead_->memory(), readPicture_);
  const QString path = shownNamePrefix(nameText(entry.path));
  StatusPanels[0]->setText(path);
  if (entry.status == EntryStatus::Missing) {
    MarkAsBad(index);
    Label2->setText(QStringLiteral("Unable to locate picture...\r\n") + path);
    return false;
  }

  // The countdown restarts once the picture, turned, is on screen, so a slow load
  // never shortens the time a picture is shown.
  Timer1->stop();
  if (entry.status == EntryStatus::Loaded) {
    const QString size =
        QStringLiteral("%1 x %2").arg(entry.bitmap.width()).arg(entry.bitmap.height());
    loadAhead_->recycle(Image1->replaceBitmap(std::move(entry.bitmap), std::move(display)));
    shownPicture_ = ShownPicture{index, ListBox1->text(index), entry.path};
    StatusPanels[1]->setText(size);
    StatusPanels[2]->setText(QStringLiteral("  %1/%2").arg(qint64{CurrentIndex} + 1).arg(n));
    if (entry.degrees != 0)
      Rotate(entry.degrees);
  } else if (entry.status == EntryStatus::Unreadable) {
    // Damaged or mislabelled pictures are shown only as a red row.
    MarkAsBad(index);
  }
  if (showRunning())
    Timer1->start();
  return true;
}

void TForm1::prepareNextPicture() {
  const std::optional<std::int32_t> next =
      entryAfterStep(expectedStep(lastStep_, showRunning()), CurrentIndex, ListBox1->count(),
                     rbAll->isChecked(), [this](std::int32_t i) { return entryChecked(i); });
  if (next) {
    const EntryFile file = locateEntry(
        nameBytes(PictureFolder), nameBytes(entryAsFileName(ListBox1->text(*next))), *fileLookup_);
    // The picture on screen is not read again: in a folder of one picture every step comes
    // back to it, and holding it twice would double what the show needs.
    const bool onScreen = shownPicture_ && shownPicture_->path == file.path;
    if (!file.path.empty() && file.kind != PictureKind::None && !onScreen) {
      loadAhead_->prepare(file.path, file.kind, PictureArea::displayLimit());
      return;
    }
  }
  loadAhead_->drop();
}

void TForm1::MarkAsBad(std::int32_t& index) {
  ListBox1->markBad(index);
}

void TForm1::Rotate(std::int32_t degrees) {
  const BusyCursor busy;
  Image1->setBitmap(rotateByDegrees(Image1->bitmap(), degrees));
}

void TForm1::btnNextClick() {
  lastStep_ = Step::Next;
  const std::int32_t n = ListBox1->count();
  CurrentIndex = nextIndex(CurrentIndex, n);
  if (n > 0) {
    ShowImage(CurrentIndex, QStringLiteral("btnNext"));
    PlaylistModified = true;
  }
}

void TForm1::btnPreviousClick() {
  lastStep_ = Step::Previous;
  const std::int32_t n = ListBox1->count();
  CurrentIndex = previousIndex(CurrentIndex, n);
  if (n > 0) {
    ShowImage(CurrentIndex, QStringLiteral("btnPrevious"));
    PlaylistModified = true;
  }
}

void TForm1::Timer1Timer() {
  lastStep_ = Step::Timer;
  const TimerStep step = timerStep(CurrentIndex, ListBox1->count(), rbAll->isChecked(),
                                   [this](std::int32_t i) { return entryChecked(i); });
  CurrentIndex = step.index;
  if (step.show)
    ShowImage(CurrentIndex, QStringLiteral("Timer1"));
}

} // namespace lantavue
