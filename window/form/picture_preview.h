#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>

namespace lantavue {

// The picture file at `path` read by the program's own readers and reduced to fit within
// `bound` (never enlarged); a null image for anything that is not a readable picture file.
QImage loadPreview(const QString& path, QSize bound);

// The save picture dialog's preview of the highlighted file. Files are read on a worker thread,
// one at a time, so a huge or damaged file never holds up the dialog; only the file still
// highlighted when a read ends is shown, and files highlighted meanwhile are passed over.
class PicturePreview : public QLabel {
  Q_OBJECT
public:
  static constexpr QSize kBound{200, 200};

  explicit PicturePreview(QWidget* parent = nullptr);

  // The file the dialog highlights now; empty for none.
  void showFile(const QString& path);
  // The file whose preview is on show, empty when none is.
  const QString& shownFile() const { return shown_; }

signals:
  // A read has ended and the preview now shows `path` (empty: nothing to show).
  void previewChanged(const QString& path);

private:
  void startReading(const QString& path);
  void readingEnded();

  QFutureWatcher<QImage> reading_;
  QString readingPath_;
  QString wanted_;
  QString shown_;
  bool busy_ = false;
};

} // namespace lantavue
