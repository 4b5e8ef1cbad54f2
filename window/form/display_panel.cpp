#include "window/form/display_panel.h"

#include <QResizeEvent>

namespace lantavue {

DisplayPanel::DisplayPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setAutoFillBackground(true);
}

void DisplayPanel::setColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

QColor DisplayPanel::colour() const {
  return palette().color(QPalette::Window);
}

void DisplayPanel::setBottomAnchoredChild(QWidget* child, int bottomGap) {
  anchored_ = child;
  bottomGap_ = bottomGap;
  placeChildren();
}

void DisplayPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placeChildren();
}

void DisplayPanel::placeChildren() {
  if (fill_)
    fill_->setGeometry(contentsRect());
  if (anchored_)
    anchored_->move(anchored_->x(), height() - bottomGap_ - anchored_->height());
}

} // namespace lantavue
