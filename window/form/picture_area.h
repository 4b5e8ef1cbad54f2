#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/colour/colour_profile.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace lantavue {

// The picture area: holds the shown bitmap and draws it centred, shrunk to fit
// when larger than the area and, with stretching on, enlarged when smaller. It fits and draws
// in device pixels, so on a screen of two device pixels to the point a picture drawn at its own
// size still takes one device pixel per picture pixel and a large one is fitted at the screen's
// full resolution.
class PictureArea : public QWidget {
  Q_OBJECT
public:
  explicit PictureArea(QWidget* parent = nullptr);

  // The shown bitmap, which turning, saving and printing work on; a picture still being read
  // is waited for first (settled), so none of them ever sees a stand-in.
  const Bitmap& bitmap() const;
  void setBitmap(Bitmap bitmap);
  // Shows `bitmap` with its display copy made beforehand for displayLimit() (a null one is
  // made here) and gives back the bitmap it replaces, whose memory can serve again.
  Bitmap replaceBitmap(Bitmap bitmap, QImage display);
  void clear();

  // Draws `display`, a copy of a picture of `pictureSize` still being read (a progressive
  // file's first scan), in place of the shown bitmap's, which stays as it is. Until the next
  // bitmap is set.
  void showInterim(QImage display, QSize pictureSize);
  bool showsInterim() const { return interim_; }
  // Draws the shown bitmap's own display copy again (the picture being read was refused).
  void endInterim();

  // The picture being read elsewhere: `display` (made from a reduced decode) is drawn for a
  // picture of `pictureSize`, and `settle` is called to put the whole picture in (with
  // replaceBitmap) as soon as anything needs the bitmap, unless it came before. Gives back the
  // bitmap it replaces.
  using Settle = std::function<void()>;
  Bitmap showPending(QImage display, QSize pictureSize, Settle settle);
  bool pending() const { return static_cast<bool>(settle_); }
  // Puts a pending picture in now.
  void settle() const;

  // The size display copies are reduced to: the largest screen, in device pixels.
  static QSize displayLimit();
  // The colours display copies are made in: the profile the desktop published for the screen
  // when the area was made, null for sRGB.
  const SharedColourProfile& screenProfile() const { return screen_; }

  bool stretch() const { return stretch_; }
  void setStretch(bool on);

  // The area's size in device pixels, which the picture is fitted to.
  QSize deviceSize() const;
  // Where the picture is drawn, in the area's device pixels (empty when none); on a screen of
  // one device pixel to the point these are the area's own coordinates.
  QRect pictureRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Bitmap bitmap_;
  QImage display_; // the bitmap converted once for drawing
  QImage scaled_;  // the display image at the last drawn size
  bool stretch_ = false;
  bool interim_ = false;
  QImage beforeInterim_; // display_ as it was before the interim copy took its place
  QSize keptStandIn_;    // and stoodInFor_
  QSize stoodInFor_;     // the size of the picture display_ stands for while interim or pending
  mutable Settle settle_;
  SharedColourProfile screen_;
};

} // namespace lantavue
