#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <array>

namespace lantavue {

// The window draws all its own icons, so it looks the same whatever icon theme the desktop has,
// at 16 and 32 px, with a greyed image for the disabled state.

// The 16 x 16 icons of the menus, by index, drawn once for the window that shows them: the
// option items switch between them, and the same index gives the same icon each time.
// 0 an open folder, 1 a page of text, 2 a diskette, 3 a help book, 4 empty, 5 a magic wand,
// 6 a page with a plus, 7 a page with a minus, 8 and 9 a tick, 10 two turning arrows,
// 11 a picture with a diskette, 12 a printer. Any other index gives a null icon.
class ImageList {
public:
  ImageList();
  QIcon icon(int index) const;

private:
  std::array<QIcon, 13> icons_;
};

// The image-list icons that the two option items switch between.
inline constexpr int kStretchOffIcon = 5; // the magic wand
inline constexpr int kStretchOnIcon = 8;  // a tick
inline constexpr int kIgnoreOnIcon = 9;   // a tick; the item has no icon while off

// Glyphs of the tool buttons, drawn when asked.
enum class Glyph { Folder, Rewind, ForwardToEnd, Rotate, RotateReverse, Run, Interval };
QIcon glyph(Glyph which);

// The caption of the interval panel: a blue gradient bar with a closing cross box at its right
// end, drawn at the given size.
QPixmap titleStripPixmap(QSize size);

// The window icon: a framed landscape picture at 16, 32, 48 and 64 px.
QIcon applicationIcon();

} // namespace lantavue
