#pragma once

#include <QColor>
#include <QFrame>

namespace lantavue {

// The panel around the picture: a lowered frame in the background colour. The
// picture fills it inside the bevel; the interval panel keeps its distance from the
// left and bottom edges as the window is resized.
class DisplayPanel : public QFrame {
  Q_OBJECT
public:
  explicit DisplayPanel(QWidget* parent = nullptr);

  void setColour(const QColor& colour);
  QColor colour() const;

  // The child that fills the area inside the bevel, and the one anchored to the
  // bottom-left corner at `bottomGap` pixels from the bottom edge.
  void setFillChild(QWidget* child) { fill_ = child; }
  void setBottomAnchoredChild(QWidget* child, int bottomGap);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void placeChildren();

  QWidget* fill_ = nullptr;
  QWidget* anchored_ = nullptr;
  int bottomGap_ = 0;
};

} // namespace lantavue
