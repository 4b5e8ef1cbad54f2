// ShowImage, the red row, the turning of the shown picture and the three steps.
#include "core/base/error.h"
#include "core/base/usable_cores.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "core/show/jpeg_reading.h"
#include "core/show/read_ahead.h"
#include "core/show/rotation.h"
#include "core/show/shown_entry.h"
#include "core/show/step_prediction.h"
#include "core/show/stepping.h"
#include "window/form/display_image.h"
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

#include <algorithm>
#include <optional>
#include <vector>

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
  // As many pictures read ahead at once as the machine has cores to spare.
  std::vector<std::unique_ptr<TaskRunner>> workers;
  for (int i = 0; i < readAheadDepth(usableCores()); ++i)
    workers.push_back(std::make_unique<WorkerThread>());
  loadAhead_ = std::make_unique<LoadAhead>(std::move(workers));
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
  customReader_ = true;
}

void TForm1::ShowImage(std::int32_t& index, const QString& origin) {
  showOrPassOver(index, origin);
  // In a hurry the user is steps ahead before a picture read ahead is done: the cores go to
  // the picture on screen, and the reading ahead starts again once it is whole.
  if (Image1->pending() && hurriedStep_)
    loadAhead_->drop();
  else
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
  hurriedStep_ = hurried();

  // A picture read at this moment decodes into memory a picture that left the screen gave up.
  QImage display;
  std::optional<ReducedShow> reduced;
  ShownEntry entry = loadEntry(
      nameBytes(PictureFolder), nameBytes(entryAsFileName(ListBox1->text(index))), *fileLookup_,
      [this, &display](const std::string& path) -> std::optional<Bitmap> {
        std::optional<PreparedPicture> prepared =
            loadAhead_->take(path, PictureArea::displayLimit(), !hurriedStep_);
        if (!prepared)
          return std::nullopt;
        display = std::move(prepared->display);
        return std::move(prepared->bitmap);
      },
      &loadAhead_->memory(),
      [this, &display, &reduced](const std::string& path, PictureKind kind,
                                 PixelMemorySource* memory) {
        if (kind == PictureKind::Jpeg && !customReader_)
          return readJpegForShow(path, memory, display, reduced);
        return readPicture_(path, kind, memory);
      });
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
    const QSize stored =
        reduced ? reduced->storedSize : QSize(entry.bitmap.width(), entry.bitmap.height());
    const QString size = QStringLiteral("%1 x %2").arg(stored.width()).arg(stored.height());
    if (reduced) {
      showReduced(entry, *reduced);
    } else {
      loadAhead_->dropPending();
      loadAhead_->recycle(Image1->replaceBitmap(std::move(entry.bitmap), std::move(display)));
    }
    shownPicture_ = ShownPicture{index, ListBox1->text(index), entry.path};
    StatusPanels[1]->setText(size);
    StatusPanels[2]->setText(QStringLiteral("  %1/%2").arg(qint64{CurrentIndex} + 1).arg(n));
    // A picture still being read is turned as it comes in; meanwhile its display copy shows
    // the turn.
    if (entry.degrees != 0 && !reduced)
      Rotate(entry.degrees);
  } else if (entry.status == EntryStatus::Unreadable) {
    // Damaged or mislabelled pictures are shown only as a red row.
    MarkAsBad(index);
  }
  if (showRunning())
    Timer1->start();
  lastShown_ = std::chrono::steady_clock::now();
  return true;
}

bool TForm1::hurried() const {
  return std::chrono::steady_clock::now() - lastShown_ <
         std::max(lastRead_, loadAhead_->lastWholeRead());
}

Bitmap TForm1::readJpegForShow(const std::string& path, PixelMemorySource* memory, QImage& display,
                               std::optional<ReducedShow>& reduced) {
  const std::optional<FileIdentity> identity = fileIdentity(path);
  FileSource headers = openPictureFile(path);
  const JpegHeader header = readJpegHeader(headers);
  // The area in device pixels; one not on screen cannot be told.
  const QSize area =
      Image1->isVisible() && identity ? Image1->size() * Image1->devicePixelRatioF() : QSize(0, 0);
  const JpegReading reading = jpegReading(header.width, header.height, header.progressive,
                                          area.width(), area.height(), hurriedStep_);
  if (reading == JpegReading::FirstScanGlimpse) {
    FileSource source = openPictureFile(path);
    ReducedJpeg glimpse = decodeJpegFirstScanReduced(source, area.width(), area.height(), memory);
    reduced = ReducedShow{QSize(glimpse.storedWidth, glimpse.storedHeight), *identity};
    return std::move(glimpse.bitmap);
  }
  // How long a whole picture takes to read tells whether the next step comes too soon for it.
  struct TimeRead {
    TForm1& form;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ~TimeRead() { form.lastRead_ = std::chrono::steady_clock::now() - started; }
  };
  const TimeRead timed{*this};
  if (reading == JpegReading::FirstScanThenWhole) {
    const QSize stored(header.width, header.height);
    try {
      PreparedPicture picture =
          loadAhead_->readShown(path, PictureArea::displayLimit(), [this, stored](QImage first) {
            Image1->showInterim(std::move(first), stored);
            Image1->repaint();
          });
      display = std::move(picture.display);
      return std::move(picture.bitmap);
    } catch (const LantavueError&) {
      // Refused after its first scan was painted: the area shows what it holds again.
      Image1->endInterim();
      throw;
    }
  }
  FileSource source = openPictureFile(path);
  if (reading == JpegReading::Whole)
    return decodeJpeg(source, memory);
  ReducedJpeg picture = decodeJpegReduced(source, area.width(), area.height(), memory);
  reduced = ReducedShow{QSize(picture.storedWidth, picture.storedHeight), *identity};
  return std::move(picture.bitmap);
}

void TForm1::showReduced(ShownEntry& entry, const ReducedShow& reduced) {
  const int degrees = entry.degrees;
  Bitmap stand = degrees != 0 ? rotateByDegrees(entry.bitmap, degrees) : std::move(entry.bitmap);
  const QSize turned =
      degrees == 90 || degrees == -90 ? reduced.storedSize.transposed() : reduced.storedSize;
  QImage display = toDisplayImage(stand, PictureArea::displayLimit());
  loadAhead_->recycle(stand);
  const std::string path = entry.path;
  loadAhead_->startPending(path, reduced.identity, PictureArea::displayLimit(), [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (Image1->pending() && loadAhead_->pendingDone())
            guarded([this] { Image1->settle(); });
        },
        Qt::QueuedConnection);
  });
  loadAhead_->recycle(Image1->showPending(std::move(display), turned, [this, path, degrees] {
    std::optional<PreparedPicture> whole = loadAhead_->takePending();
    if (!whole) {
      // Changed or damaged since it was shown: read as it is now, or given up.
      try {
        whole =
            PreparedPicture{readPicture_(path, PictureKind::Jpeg, &loadAhead_->memory()), QImage()};
      } catch (const LantavueError&) {
        // The row the picture was shown for, while the list keeps it there.
        std::int32_t row = shownPicture_ ? shownPicture_->index : -1;
        Image1->clear();
        shownPicture_.reset();
        if (row >= 0)
          MarkAsBad(row);
        return;
      }
    }
    loadAhead_->recycle(Image1->replaceBitmap(std::move(whole->bitmap), std::move(whole->display)));
    if (degrees != 0)
      Rotate(degrees);
    prepareNextPicture();
  }));
}

void TForm1::prepareNextPicture() {
  // The entries the next steps in the direction last moved would show, nearest first.
  std::vector<LoadAhead::WantedPicture> wanted;
  std::int32_t from = CurrentIndex;
  const Step step = expectedStep(lastStep_, showRunning());
  for (std::size_t i = 0; i < loadAhead_->depth(); ++i) {
    const std::optional<std::int32_t> next =
        entryAfterStep(step, from, ListBox1->count(), rbAll->isChecked(),
                       [this](std::int32_t e) { return entryChecked(e); });
    if (!next || *next == CurrentIndex)
      break;
    from = *next;
    const EntryFile file = locateEntry(
        nameBytes(PictureFolder), nameBytes(entryAsFileName(ListBox1->text(*next))), *fileLookup_);
    // The picture on screen is not read again: in a folder of one picture every step comes
    // back to it, and holding it twice would double what the show needs.
    const bool onScreen = shownPicture_ && shownPicture_->path == file.path;
    const bool twice = std::any_of(wanted.begin(), wanted.end(),
                                   [&](const auto& w) { return w.path == file.path; });
    if (file.path.empty() || file.kind == PictureKind::None || onScreen || twice)
      break;
    wanted.push_back({file.path, file.kind});
  }
  if (wanted.empty())
    loadAhead_->drop();
  else
    loadAhead_->prepare(wanted, PictureArea::displayLimit());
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
