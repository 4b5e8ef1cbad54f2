// The rotate buttons, Reverse Rotation and Undo Rotation.
#include "core/show/rotation_marker.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"
#include "window/form/picture_list.h"

#include <QAction>
#include <QToolButton>

namespace lantavue {

void TForm1::connectRotateCommands() {
  // Which button was clicked makes no difference: the direction is Reverse Rotation's.
  wire(btnRotate, &QToolButton::clicked, &TForm1::btnRotateClick);
  wire(btnRotateRev, &QToolButton::clicked, &TForm1::btnRotateClick);
  wire(mnuReverse, &QAction::triggered, &TForm1::mnuReverseClick);
  wire(mnuUndo, &QAction::triggered, &TForm1::mnuUndoClick);
}

void TForm1::btnRotateClick() {
  PlaylistModified = true;
  const bool clockwise = !mnuReverse->isChecked();
  Rotate(clockwise ? 90 : -90);
  // The turn is remembered on the selected entry; with none selected only the picture turns.
  const int selected = ListBox1->itemIndex();
  if (selected < 0)
    return;
  const std::string entry = nameBytes(ListBox1->text(selected));
  ListBox1->setText(selected, nameText(clockwise ? markerAfterClockwiseTurn(entry)
                                                 : markerAfterAnticlockwiseTurn(entry)));
}

void TForm1::mnuReverseClick() {
  showRotateButtonForDirection();
}

void TForm1::mnuUndoClick() {
  const int selected = ListBox1->itemIndex();
  if (selected < 0)
    return;
  ListBox1->setText(selected, nameText(withoutRotation(nameBytes(ListBox1->text(selected)))));
  // A copy of the index: CurrentIndex stays where the show is.
  std::int32_t index = selected;
  ShowImage(index, QStringLiteral("Undo"));
}

} // namespace lantavue
