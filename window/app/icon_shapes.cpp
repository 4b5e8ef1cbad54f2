#include "window/app/icon_shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <tuple>
#include <utility>

namespace lantavue::shapes {

namespace {

const QColor kBlue(0x3a70c8);
const QColor kFolder(0xf6c945);
const QColor kFolderBack(0xdca32c);
const QColor kGreen(0x3aa655);
const QColor kYellow(0xf3c623);
const QColor kRed(0xd9342b);
const QColor kInk(0x4a5262);
const QColor kMetal(0xd4d8de);
const QColor kCasing(0xbcc0c8);
const QColor kGold(0xc89236);
const QColor kTextLine(0x8a97b0);
const QColor kSpark(0xf8b90c);

// Every shape is filled with a gradient of its colour lit from the top left and outlined in a
// darker shade of it, which keeps the whole set looking drawn by one hand.
void paintShape(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 1) {
  const QRectF box = path.boundingRect();
  QLinearGradient gradient(box.topLeft(), box.bottomRight());
  gradient.setColorAt(0, fill.lighter(140));
  gradient.setColorAt(1, fill);
  p.setPen(QPen(fill.darker(220), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(gradient);
  p.drawPath(path);
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(points));
  path.closeSubpath();
  return path;
}

// A box whose 1-unit outline covers the pixels [x, x + w) and [y, y + h).
QPainterPath pixelBox(double x, double y, double w, double h) {
  QPainterPath path;
  path.addRect(x + 0.5, y + 0.5, w - 1, h - 1);
  return path;
}

// A line turned into a fillable band, so it can take an outline like any other shape.
QPainterPath band(std::initializer_list<QPointF> points, double width) {
  QPainterPath line;
  line.addPolygon(QPolygonF(points));
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  return stroker.createStroke(line).simplified();
}

// Rows of text, one every two units, starting at `top`.
void textLines(QPainter& p, double left, double top, std::initializer_list<double> lengths) {
  p.setPen(QPen(kTextLine, 1, Qt::SolidLine, Qt::FlatCap));
  for (double length : lengths) {
    p.drawLine(QPointF(left, top), QPointF(left + length, top));
    top += 2;
  }
}

// Whole-pixel art for marks too small to draw smoothly: one string a row, 'x' filled.
void pixelArt(QPainter& p, int x, int y, std::initializer_list<const char*> rows,
              const QColor& colour) {
  for (const char* row : rows) {
    for (int i = 0; row[i] != '\0'; ++i) {
      if (row[i] == 'x') {
        p.fillRect(QRectF(x + i, y, 1, 1), colour);
      }
    }
    ++y;
  }
}

void pageWithBadge(QPainter& p, bool plus, const QColor& colour) {
  textPage(p);
  QPainterPath badge = pixelBox(8, 10, 8, 4);
  if (plus) {
    badge = badge.united(pixelBox(10, 8, 4, 8));
  }
  paintShape(p, badge, colour);
}

// A diskette whose outline covers s x s pixels from (x, y); its parts keep their proportions at
// any size, snapped to whole pixels.
void disketteAt(QPainter& p, int x, int y, int s) {
  const double left = x + 0.5, top = y + 0.5, right = x + s - 0.5, bottom = y + s - 0.5;
  const int cut = s / 6;
  paintShape(
      p,
      polygon(
          {{left, top}, {right - cut, top}, {right, top + cut}, {right, bottom}, {left, bottom}}),
      kBlue);
  const double shutterLeft = left + s / 4, shutterRight = right - s / 4;
  const double shutterBottom = top + s * 3 / 8;
  paintShape(p,
             polygon({{shutterLeft, top},
                      {shutterRight, top},
                      {shutterRight, shutterBottom},
                      {shutterLeft, shutterBottom}}),
             kMetal);
  const int slot = s / 7;
  p.fillRect(QRectF(shutterRight - 1.5 - slot, top + 1.5, slot, shutterBottom - top - 2),
             kBlue.darker(130));
  const double inset = s / 7;
  paintShape(p,
             polygon({{left + inset, bottom - s * 3 / 7},
                      {right - inset, bottom - s * 3 / 7},
                      {right - inset, bottom},
                      {left + inset, bottom}}),
             Qt::white);
  if (s >= 12) {
    textLines(p, left + inset + 1.5, bottom - s * 3 / 7 + 2, {right - left - 2 * inset - 3});
  }
}

// Sky, sun and hills, clipped to `box`.
void landscape(QPainter& p, const QRectF& box) {
  p.save();
  p.setClipRect(box);
  QLinearGradient sky(box.topLeft(), box.bottomLeft());
  sky.setColorAt(0, QColor(0x4a9ae8));
  sky.setColorAt(1, QColor(0xc8e4fa));
  p.fillRect(box, sky);
  const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xffd83a));
  p.drawEllipse(QPointF(x + w * 0.74, y + h * 0.3), w * 0.14, w * 0.14);
  p.setBrush(QColor(0x7a8fa8));
  p.drawPath(polygon(
      {{x - 1, y + h * 0.75}, {x + w * 0.32, y + h * 0.3}, {x + w * 0.7, y + h}, {x - 1, y + h}}));
  QPainterPath hill;
  hill.moveTo(x - 1, y + h * 0.8);
  hill.quadTo(x + w * 0.55, y + h * 0.38, x + w + 1, y + h * 0.72);
  hill.lineTo(x + w + 1, y + h + 1);
  hill.lineTo(x - 1, y + h + 1);
  QLinearGradient grass(0, y + h * 0.5, 0, y + h);
  grass.setColorAt(0, QColor(0x6cc04a));
  grass.setColorAt(1, QColor(0x2f8a35));
  p.setBrush(grass);
  p.drawPath(hill);
  p.restore();
}

void transportBarAndTriangle(QPainter& p) {
  paintShape(p, pixelBox(3, 3, 3, 10), kInk);
  paintShape(p, polygon({{12.5, 3.5}, {12.5, 12.5}, {7, 8}}), kInk);
}

void mirrored(QPainter& p, void (*draw)(QPainter&)) {
  p.save();
  p.translate(16, 0);
  p.scale(-1, 1);
  draw(p);
  p.restore();
}

} // namespace

void openFolder(QPainter& p) {
  paintShape(p,
             polygon({{0.5, 2.5}, {5.5, 2.5}, {7.5, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {0.5, 13.5}}),
             kFolderBack);
  paintShape(p, pixelBox(2, 5, 10, 4), Qt::white);
  paintShape(p, polygon({{3.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {0.5, 13.5}}), kFolder);
}

void textPage(QPainter& p) {
  paintShape(p, polygon({{2.5, 0.5}, {9.5, 0.5}, {13.5, 4.5}, {13.5, 15.5}, {2.5, 15.5}}),
             Qt::white);
  paintShape(p, polygon({{9.5, 0.5}, {9.5, 4.5}, {13.5, 4.5}}), QColor(0xdde1e8));
  textLines(p, 4, 3.5, {4, 8, 8, 8, 8, 6});
}

void diskette(QPainter& p) {
  disketteAt(p, 1, 1, 14);
}

void helpBook(QPainter& p) {
  paintShape(p, pixelBox(4, 2, 11, 14), Qt::white);
  paintShape(p, pixelBox(2, 0, 11, 14), kBlue);
  paintShape(p, pixelBox(2, 0, 3, 14), kBlue.darker(130));
  pixelArt(p, 6, 2, {".xxx.", "x...x", "....x", "...x.", "..x..", "..x..", ".....", "..x.."},
           Qt::white);
}

void magicWand(QPainter& p) {
  paintShape(p, band({{1.5, 14.5}, {9, 7}}, 2.6), kInk);
  paintShape(p, band({{9, 7}, {11.5, 4.5}}, 2.6), Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(kSpark);
  for (auto [cx, cy, r] :
       {std::tuple{12.5, 2.5, 2.6}, std::tuple{5.5, 3.5, 2.0}, std::tuple{13.5, 9.5, 2.0}}) {
    QPolygonF star;
    for (int i = 0; i < 8; ++i) {
      const double a = i * std::numbers::pi / 4, rr = i % 2 ? r * 0.28 : r;
      star << QPointF(cx + rr * std::cos(a), cy - rr * std::sin(a));
    }
    p.drawPolygon(star);
  }
}

void pageWithPlus(QPainter& p) {
  pageWithBadge(p, true, kGreen);
}

void pageWithMinus(QPainter& p) {
  pageWithBadge(p, false, kRed);
}

void tick(QPainter& p) {
  paintShape(p, band({{2, 7.5}, {6, 11.5}, {14, 3.5}}, 3.2), kRed);
}

void turningArrows(QPainter& p) {
  const QPointF centre(8, 8);
  const double radius = 4.2;
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  const double sweep = -130;
  for (auto [start, colour] : {std::pair{125.0, kGreen}, std::pair{305.0, kYellow}}) {
    QPainterPath arc;
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::FlatCap);
    const double end = qDegreesToRadians(start + sweep);
    const QPointF outward(std::cos(end), -std::sin(end));
    const QPointF ahead(std::sin(end), std::cos(end)); // the clockwise tangent
    const QPointF tip = centre + outward * radius + ahead * 3.3;
    const QPainterPath head =
        polygon({centre + outward * (radius + 2.8), tip, centre + outward * (radius - 2.8)});
    // A thinner outline than elsewhere: a full one swallows arrowheads this small at 16 px.
    paintShape(p, stroker.createStroke(arc).united(head).simplified(), colour, 0.6);
  }
}

void pictureWithDiskette(QPainter& p) {
  paintShape(p, pixelBox(0, 1, 13, 11), Qt::white);
  landscape(p, QRectF(2, 3, 9, 7));
  disketteAt(p, 7, 7, 9);
}

void printer(QPainter& p) {
  paintShape(p, pixelBox(4, 0, 8, 7), Qt::white);
  paintShape(p, pixelBox(1, 5, 14, 7), kCasing);
  p.fillRect(QRectF(12, 7, 2, 1), QColor(0x39c54a));
  paintShape(p, pixelBox(3, 9, 10, 7), Qt::white);
  textLines(p, 5, 11.5, {6, 4});
}

void framedPicture(QPainter& p) {
  paintShape(p, pixelBox(0, 1, 16, 14), kGold);
  paintShape(p, pixelBox(2, 3, 12, 10), Qt::white);
  landscape(p, QRectF(3, 4, 10, 8));
}

void rewind(QPainter& p) {
  transportBarAndTriangle(p);
}

void forwardToEnd(QPainter& p) {
  mirrored(p, transportBarAndTriangle);
}

void turningArrowsReversed(QPainter& p) {
  mirrored(p, turningArrows);
}

void run(QPainter& p) {
  paintShape(p, polygon({{4.5, 2.5}, {13.5, 8}, {4.5, 13.5}}), kGreen);
}

void dropDownArrow(QPainter& p) {
  pixelArt(p, 5, 7, {"xxxxxxx", ".xxxxx.", "..xxx..", "...x..."}, QColor(0x202020));
}

} // namespace lantavue::shapes
