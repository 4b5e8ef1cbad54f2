// The main menu and the two context menus, with their captions, separators and icons.
#include "window/app/icons.h"
#include "window/form/main_window.h"

#include <QMenu>
#include <QMenuBar>

namespace lantavue {

namespace {

QAction* addItem(QMenu* menu, const QString& caption, const QIcon& icon = {}) {
  QAction* action = menu->addAction(caption);
  if (!icon.isNull())
    action->setIcon(icon);
  return action;
}

QAction* addOption(QMenu* menu, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setCheckable(true);
  return action;
}

} // namespace

void TForm1::buildMenus() {
  File1 = menuBar()->addMenu(QStringLiteral("File"));
  mnuOpen = addItem(File1, QStringLiteral("Open Picture Folder..."), imageList_->icon(0));
  OpenPlaylist1 = addItem(File1, QStringLiteral("Open Playlist..."), imageList_->icon(1));
  File1->addSeparator();
  SavePlaylist1 = addItem(File1, QStringLiteral("Save Playlist"), imageList_->icon(2));
  SavePlaylistAs = addItem(File1, QStringLiteral("Save Playlist As..."));
  SaveImageAs = addItem(File1, QStringLiteral("Save Image As..."), imageList_->icon(11));
  File1->addSeparator();
  RenameImage = addItem(File1, QStringLiteral("Rename Image..."));
  File1->addSeparator();
  mnuReverse = addOption(File1, QStringLiteral("Reverse Rotation"));
  mnuUndo = addItem(File1, QStringLiteral("Undo Rotation"));
  File1->addSeparator();
  mnuStretch = addOption(File1, QStringLiteral("Stretch Small Images"));
  mnuStretch->setIcon(imageList_->icon(kStretchOffIcon));
  mnuIgnore = addOption(File1, QStringLiteral("Ignore Missing Pictures"));
  BackgroundColour1 = addItem(File1, QStringLiteral("Background Colour..."));
  File1->addSeparator();
  Print = addItem(File1, QStringLiteral("Print..."), imageList_->icon(12));
  PrinterSetup1 = addItem(File1, QStringLiteral("Printer Setup..."));
  File1->addSeparator();
  Exit1 = addItem(File1, QStringLiteral("Exit"));

  View1 = menuBar()->addMenu(QStringLiteral("View"));
  FullScreen2 = addItem(View1, QStringLiteral("Full Screen"));
  ExitFullScreen2 = addItem(View1, QStringLiteral("Exit Full Screen"));

  Help1 = menuBar()->addMenu(QStringLiteral("Help"));
  Help2 = addItem(Help1, QStringLiteral("Help"), imageList_->icon(3));
  Help1->addSeparator();
  About1 = addItem(Help1, QStringLiteral("About..."));

  PopupMenu1 = new QMenu(this);
  SelectPictureFolder1 =
      addItem(PopupMenu1, QStringLiteral("Select Picture Folder"), imageList_->icon(0));
  OpenPlaylist2 = addItem(PopupMenu1, QStringLiteral("Open Playlist..."), imageList_->icon(1));
  PopupMenu1->addSeparator();
  SaveImageAs1 = addItem(PopupMenu1, QStringLiteral("Save Image As..."), imageList_->icon(11));
  RenameImage1 = addItem(PopupMenu1, QStringLiteral("Rename Image..."));
  PopupMenu1->addSeparator();
  mnuAdd = addItem(PopupMenu1, QStringLiteral("Add To Playlist"), imageList_->icon(6));
  mnuRemove = addItem(PopupMenu1, QStringLiteral("Remove From Playlist"), imageList_->icon(7));
  PopupMenu1->addSeparator();
  FullScreen1 = addItem(PopupMenu1, QStringLiteral("Full Screen"));
  ExitFullScreen1 = addItem(PopupMenu1, QStringLiteral("Exit Full Screen"));

  PopupMenu2 = new QMenu(this);
  CheckAll1 = addItem(PopupMenu2, QStringLiteral("Check All"));
  UncheckAll1 = addItem(PopupMenu2, QStringLiteral("Uncheck All"));
  PopupMenu2->addSeparator();
  SaveImageAs2 = addItem(PopupMenu2, QStringLiteral("Save Image As..."));
  RenameImage2 = addItem(PopupMenu2, QStringLiteral("Rename Image..."));
}

} // namespace lantavue
