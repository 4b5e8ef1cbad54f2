#include "window/app/icons.h"

#include "window/app/icon_shapes.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace lantavue {

namespace {

using Shape = void (*)(QPainter&);

QPixmap paint(Shape shape, int px) {
  QPixmap pixmap(px, px);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(px / 16.0, px / 16.0);
  shape(p);
  return pixmap;
}

// Grey, lightened towards the window colour, as Qt's generated disabled icons look; drawn here
// so the disabled look does not depend on the style in use.
QPixmap greyed(const QPixmap& pixmap) {
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int level = 96 + qGray(line[x]) * 5 / 8;
      line[x] = qRgba(level, level, level, qAlpha(line[x]));
    }
  }
  return QPixmap::fromImage(image);
}

QIcon makeIcon(Shape shape, std::initializer_list<int> sizes = {16, 32}) {
  QIcon icon;
  for (int px : sizes) {
    const QPixmap pixmap = paint(shape, px);
    icon.addPixmap(pixmap);
    icon.addPixmap(greyed(pixmap), QIcon::Disabled);
  }
  return icon;
}

// A raised grey box with a cross, as on a classic caption's close button.
void closeBox(QPainter& p, const QRect& box) {
  p.fillRect(box, QColor(0xc0c0c0));
  p.fillRect(box.left(), box.top(), box.width(), 1, Qt::white);
  p.fillRect(box.left(), box.top(), 1, box.height(), Qt::white);
  p.fillRect(box.left(), box.bottom(), box.width(), 1, Qt::black);
  p.fillRect(box.right(), box.top(), 1, box.height(), Qt::black);
  p.fillRect(box.left() + 1, box.bottom() - 1, box.width() - 2, 1, QColor(0x808080));
  p.fillRect(box.right() - 1, box.top() + 1, 1, box.height() - 2, QColor(0x808080));
  const int rows = box.height() - 5;
  const int left = box.left() + (box.width() - rows - 1) / 2;
  const int top = box.top() + (box.height() - rows - 1) / 2;
  for (int i = 0; i < rows; ++i) {
    p.fillRect(left + i, top + i, 2, 1, Qt::black);
    p.fillRect(left + rows - 1 - i, top + i, 2, 1, Qt::black);
  }
}

QPixmap drawTitleStrip(QSize size) {
  QPixmap strip(size);
  QPainter p(&strip);
  QLinearGradient caption(0, 0, size.width(), 0);
  caption.setColorAt(0, QColor(0x000080));
  caption.setColorAt(1, QColor(0x1084d0));
  p.fillRect(strip.rect(), caption);
  const int boxHeight = std::max(size.height() - 4, 7);
  const int boxWidth = boxHeight + 2;
  closeBox(
      p, QRect(size.width() - boxWidth - 2, (size.height() - boxHeight) / 2, boxWidth, boxHeight));
  return strip;
}

} // namespace

ImageList::ImageList() {
  // Slot 4 is blank but still an icon, so the items that use it keep their text in line.
  constexpr std::array<Shape, 13> table = {
      shapes::openFolder, shapes::textPage,  shapes::diskette,      shapes::helpBook,
      [](QPainter&) {},   shapes::magicWand, shapes::pageWithPlus,  shapes::pageWithMinus,
      shapes::tick,       shapes::tick,      shapes::turningArrows, shapes::pictureWithDiskette,
      shapes::printer};
  std::transform(table.begin(), table.end(), icons_.begin(),
                 [](Shape shape) { return makeIcon(shape); });
}

QIcon ImageList::icon(int index) const {
  if (index < 0 || index >= static_cast<int>(icons_.size()))
    return {};
  return icons_[static_cast<std::size_t>(index)];
}

QIcon glyph(Glyph which) {
  // In the order of the Glyph enumeration.
  constexpr std::array<Shape, 7> table = {shapes::openFolder,
                                          shapes::rewind,
                                          shapes::forwardToEnd,
                                          shapes::turningArrows,
                                          shapes::turningArrowsReversed,
                                          shapes::run,
                                          shapes::dropDownArrow};
  return makeIcon(table.at(static_cast<std::size_t>(which)));
}

QPixmap titleStripPixmap(QSize size) {
  return size.isEmpty() ? QPixmap() : drawTitleStrip(size);
}

QIcon applicationIcon() {
  return makeIcon(shapes::framedPicture, {16, 32, 48, 64});
}

} // namespace lantavue
