#pragma once

class QPainter;

// The pictures behind the window's icons. Each draws into a 16 x 16 unit box; the caller scales
// the painter to the pixmap's size. Outlines sit on half units so they stay crisp at 16 and 32 px.
namespace lantavue::shapes {

void openFolder(QPainter& p);
void textPage(QPainter& p);
void diskette(QPainter& p);
void helpBook(QPainter& p);
void magicWand(QPainter& p);
void pageWithPlus(QPainter& p);
void pageWithMinus(QPainter& p);
void tick(QPainter& p);
// Two arrows chasing each other round the middle, clockwise; reversed, anticlockwise.
void turningArrows(QPainter& p);
void turningArrowsReversed(QPainter& p);
void pictureWithDiskette(QPainter& p);
void printer(QPainter& p);
void framedPicture(QPainter& p);

void rewind(QPainter& p);
void forwardToEnd(QPainter& p);
void run(QPainter& p);
void dropDownArrow(QPainter& p);

} // namespace lantavue::shapes
