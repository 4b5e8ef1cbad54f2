#include "window/form/picture_area.h"

#include "core/show/fit.h"
#include "window/form/display_image.h"
#include "window/form/screen_profile.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace lantavue {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent), screen_(publishedScreenProfile()) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// No display copy larger than the largest size the area could ever take.
QSize PictureArea::displayLimit() {
  QSize largest;
  for (const QScreen* screen : QGuiApplication::screens())
    largest = largest.expandedTo(screen->geometry().size() * screen->devicePixelRatio());
  return largest;
}

void PictureArea::setBitmap(Bitmap bitmap) {
  replaceBitmap(std::move(bitmap), QImage());
}

const Bitmap& PictureArea::bitmap() const {
  settle();
  return bitmap_;
}

void PictureArea::settle() const {
  if (settle_)
    std::exchange(settle_, Settle())();
}

void PictureArea::showInterim(QImage display, QSize pictureSize) {
  if (!interim_) {
    beforeInterim_ = std::exchange(display_, QImage());
    keptStandIn_ = stoodInFor_;
  }
  display_ = std::move(display);
  scaled_ = QImage();
  interim_ = true;
  stoodInFor_ = pictureSize;
  update();
}

void PictureArea::endInterim() {
  if (!interim_)
    return;
  display_ = std::exchange(beforeInterim_, QImage());
  stoodInFor_ = keptStandIn_;
  scaled_ = QImage();
  interim_ = false;
  update();
}

Bitmap PictureArea::showPending(QImage display, QSize pictureSize, Settle settle) {
  Bitmap old = std::exchange(bitmap_, Bitmap());
  display_ = std::move(display);
  scaled_ = QImage();
  interim_ = false;
  beforeInterim_ = QImage();
  stoodInFor_ = pictureSize;
  settle_ = std::move(settle);
  update();
  return old;
}

Bitmap PictureArea::replaceBitmap(Bitmap bitmap, QImage display) {
  settle_ = Settle();
  interim_ = false;
  beforeInterim_ = QImage();
  stoodInFor_ = QSize();
  Bitmap old = std::exchange(bitmap_, std::move(bitmap));
  display_ = display.isNull() ? toDisplayImage(bitmap_, displayLimit(), screen_.get())
                              : std::move(display);
  scaled_ = QImage();
  update();
  return old;
}

void PictureArea::clear() {
  setBitmap(Bitmap());
}

void PictureArea::setStretch(bool on) {
  if (stretch_ != on) {
    stretch_ = on;
    update();
  }
}

QSize PictureArea::deviceSize() const {
  const qreal ratio = devicePixelRatioF();
  return {qRound(width() * ratio), qRound(height() * ratio)};
}

QRect PictureArea::pictureRect() const {
  if (display_.isNull())
    return {};
  const QSize area = deviceSize();
  const QSize picture =
      stoodInFor_.isValid() ? stoodInFor_ : QSize(bitmap_.width(), bitmap_.height());
  const DrawRect r =
      drawingRect(picture.width(), picture.height(), area.width(), area.height(), stretch_);
  return {r.x, r.y, r.width, r.height};
}

void PictureArea::paintEvent(QPaintEvent*) {
  const QRect target = pictureRect();
  if (target.isEmpty())
    return;
  QPainter painter(this);
  // Undoes the device scale, so that one unit is one device pixel and the images below are
  // copied as they are, neither scaled again by the painter nor doubled.
  const qreal ratio = devicePixelRatioF();
  painter.scale(1 / ratio, 1 / ratio);
  if (target.size() == display_.size()) {
    painter.drawImage(target.topLeft(), display_);
    return;
  }
  // Scaled once per area size; later paints at the same size reuse it.
  if (scaled_.size() != target.size())
    scaled_ = display_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  painter.drawImage(target.topLeft(), scaled_);
}

} // namespace lantavue
