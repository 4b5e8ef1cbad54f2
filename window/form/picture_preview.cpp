#include "window/form/picture_preview.h"

#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "window/form/display_image.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace lantavue {

QImage loadPreview(const QString& path, QSize bound) {
  const std::string file = QFile::encodeName(path).toStdString();
  const PictureKind kind = pictureKindOf(file);
  // Only regular files are read: a pipe or device named like a picture would never end.
  if (kind == PictureKind::None || !QFileInfo(path).isFile())
    return {};
  try {
    return toDisplayImage(readPictureFile(file, kind), bound);
  } catch (const std::exception&) {
    // Damaged, unreadable or too large to hold: no preview, as for any other file.
    return {};
  }
}

PicturePreview::PicturePreview(QWidget* parent) : QLabel(parent) {
  setFixedSize(kBound + QSize(8, 8));
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
  connect(&reading_, &QFutureWatcher<QImage>::finished, this, &PicturePreview::readingEnded);
}

void PicturePreview::showFile(const QString& path) {
  wanted_ = path;
  if (!busy_)
    startReading(path);
}

void PicturePreview::startReading(const QString& path) {
  busy_ = true;
  readingPath_ = path;
  // The worker keeps the promise alive on its own, so a dialog closed in the middle of a read
  // only leaves the result unclaimed.
  auto promise = std::make_shared<QPromise<QImage>>();
  reading_.setFuture(promise->future());
  promise->start();
  QThreadPool::globalInstance()->start([promise, path] {
    promise->addResult(path.isEmpty() ? QImage() : loadPreview(path, kBound));
    promise->finish();
  });
}

void PicturePreview::readingEnded() {
  busy_ = false;
  if (readingPath_ != wanted_) {
    startReading(wanted_);
    return;
  }
  const QImage image = reading_.future().resultCount() > 0 ? reading_.result() : QImage();
  shown_ = image.isNull() ? QString() : readingPath_;
  setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  emit previewChanged(shown_);
}

} // namespace lantavue
