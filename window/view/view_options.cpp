// The options Stretch Small Images and Ignore Missing Pictures, the background colour, and the
// live redraw while the splitter is dragged.
#include "core/files/colour_names.h"
#include "window/form/dialogs.h"
#include "window/form/main_window.h"

#include <QCoreApplication>
#include <QSplitter>

namespace lantavue {

void TForm1::connectViewOptions() {
  wire(mnuStretch, &QAction::triggered, &TForm1::mnuStretchClick);
  wire(mnuIgnore, &QAction::triggered, &TForm1::mnuIgnoreClick);
  wire(BackgroundColour1, &QAction::triggered, &TForm1::BackgroundColour1Click);
  wire(Splitter1, &QSplitter::splitterMoved, &TForm1::Splitter1Moved);
}

// The option items are checkable, so choosing one has already inverted its check when the
// handler runs; the handler shows the new state.
void TForm1::mnuStretchClick() {
  applyOptionIcons();
  // Its own origin name: a missing picture is reported here, never passed over.
  ShowImage(CurrentIndex, QStringLiteral("mnuStretch"));
}

void TForm1::mnuIgnoreClick() {
  applyOptionIcons();
}

void TForm1::BackgroundColour1Click() {
  // A system colour starts the dialog at the colour the panel shows for it.
  const Rgb shown = colourToRgb(BackgroundColour);
  const std::optional<QColor> chosen =
      dialogs_->chooseColour(this, QColor(shown.r, shown.g, shown.b));
  if (!chosen)
    return;
  BackgroundColour = rgbToColour({static_cast<std::uint8_t>(chosen->red()),
                                  static_cast<std::uint8_t>(chosen->green()),
                                  static_cast<std::uint8_t>(chosen->blue())});
  applyBackgroundColour();
}

void TForm1::Splitter1Moved() {
  // The splitter has resized Panel4, which lays Image1 out at once; the picture is painted at its
  // new size here, while the drag goes on. Input waits for the drag's own event loop, so the
  // drag's next step cannot run inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lantavue
