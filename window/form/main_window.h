#pragma once

#include "core/show/read_ahead.h"
#include "core/show/shown_entry.h"
#include "core/show/stepping.h"

#include <QMainWindow>
#include <QMargins>
#include <QSize>
#include <QUrl>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QGroupBox;

namespace lantavue {

class Dialogs;
class DisplayPanel;
class FileLookup;
class ImageList;
class LoadAhead;
class MediaPlayer;
class PictureArea;
class PictureList;
class PicturePrinter;
class ScreenAwake;
struct MenuState;
struct StartTarget;

// Deletes the window's desktop objects where they are complete (desktop/desktop_commands.cpp).
struct DesktopDeleter {
  void operator()(ScreenAwake* screen) const;
  void operator()(MediaPlayer* player) const;
};

// Where the window keeps the files beside the program.
struct WindowFiles {
  QString settingsPath;
  QString helpPath;
};

// Whether the volume holding an absolute path is ready; replaceable for tests.
using VolumeProbe = std::function<bool(const std::string& absolutePath)>;

// The main window. Each handler is defined in its subsystem's file under window/, named beside it
// below; each is short: it reads the controls, calls the core and writes the controls back.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  TForm1(WindowFiles files, std::unique_ptr<Dialogs> dialogs, VolumeProbe volumeReady = {});
  ~TForm1() override;

  // Shared state of the run.
  QString PictureFolder;
  QString PlaylistFileName;
  bool PlaylistModified = false;
  std::int32_t CurrentIndex = 0;
  std::uint32_t BackgroundColour = 0;
  // The window's outer bounds before full-screen mode.
  std::int32_t SavedWidth = 0;
  std::int32_t SavedHeight = 0;
  std::int32_t SavedLeft = 0;
  std::int32_t SavedTop = 0;

  // Controls, by their names in the window design.
  QStatusBar* StatusBar1 = nullptr;
  std::array<QLabel*, 3> StatusPanels{};
  QWidget* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  PictureList* ListBox1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QFrame* Panel3 = nullptr;
  QPushButton* btnFolder = nullptr;
  QToolButton* btnRewind = nullptr;
  QPushButton* btnPrevious = nullptr;
  QPushButton* btnNext = nullptr;
  QToolButton* btnFF = nullptr;
  QToolButton* btnRotate = nullptr;
  QToolButton* btnRotateRev = nullptr;
  QPushButton* btnRun = nullptr;
  QToolButton* btnInterval = nullptr;
  DisplayPanel* Panel4 = nullptr;
  PictureArea* Image1 = nullptr;
  QFrame* Panel5 = nullptr;
  QPushButton* Image2 = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* rbAll = nullptr;
  QRadioButton* rbPlaylist = nullptr;
  QSpinBox* spInterval = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel* Label2 = nullptr;
  QTimer* Timer1 = nullptr;

  // Menus and their items.
  QMenu* File1 = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* OpenPlaylist1 = nullptr;
  QAction* SavePlaylist1 = nullptr;
  QAction* SavePlaylistAs = nullptr;
  QAction* SaveImageAs = nullptr;
  QAction* RenameImage = nullptr;
  QAction* mnuReverse = nullptr;
  QAction* mnuUndo = nullptr;
  QAction* mnuStretch = nullptr;
  QAction* mnuIgnore = nullptr;
  QAction* BackgroundColour1 = nullptr;
  QAction* Print = nullptr;
  QAction* PrinterSetup1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* FullScreen2 = nullptr;
  QAction* ExitFullScreen2 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Help2 = nullptr;
  QAction* About1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* SelectPictureFolder1 = nullptr;
  QAction* OpenPlaylist2 = nullptr;
  QAction* SaveImageAs1 = nullptr;
  QAction* RenameImage1 = nullptr;
  QAction* mnuAdd = nullptr;
  QAction* mnuRemove = nullptr;
  QAction* FullScreen1 = nullptr;
  QAction* ExitFullScreen1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* CheckAll1 = nullptr;
  QAction* UncheckAll1 = nullptr;
  QAction* SaveImageAs2 = nullptr;
  QAction* RenameImage2 = nullptr;

  // Start-up and close (app/settings.cpp).
  void FormCreate();
  void FormCloseQuery(bool& canClose);

  // The File menu's Exit (app/main_window.cpp).
  void Exit1Click();

  // Full-screen mode (view/full_screen.cpp).
  void FullScreen1Click();
  void FullScreen2Click();
  void ExitFullScreen1Click();
  void ExitFullScreen2Click();
  // Sees every key pressed in the window before the control that has the focus.
  void FormKeyDown(int key);
  // The mode is the status bar's height: 0 in full-screen mode. The one place that asks.
  bool isFullScreenMode() const;

  // The options Stretch, Ignore and the background colour, and the splitter's live redraw
  // (view/view_options.cpp).
  void mnuStretchClick();
  void mnuIgnoreClick();
  void BackgroundColour1Click();
  void Splitter1Moved();
  // Every menu's enabling, each time the menu opens (app/menu_state.cpp).
  void File1Click();
  void View1Click();
  void Help1Click();
  void PopupMenu1Popup();
  void PopupMenu2Popup();
  // Help and About (view/help_commands.cpp).
  void Help2Click();
  void About1Click();
  // Hands a file to the desktop's handler for its type; tests put a recorder in its place.
  using UrlOpener = std::function<void(const QUrl&)>;
  void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

  // The folder (show/folder_commands.cpp).
  void btnFolderClick();
  void mnuOpenClick();
  void SelectPictureFolder1Click();
  QString GetFolder();
  bool DiskInDrive(const QString& path);
  // The list filled from the folder; its first entry is shown, or `shownFirst` when it is
  // listed, so that a picture asked for by name is the only one read.
  void FillListBox(const QString& shownFirst = {});

  // The display (show/picture_display.cpp).
  void ShowImage(std::int32_t& index, const QString& origin);
  void MarkAsBad(std::int32_t& index);
  void Rotate(std::int32_t degrees);
  void btnNextClick();
  void btnPreviousClick();
  void Timer1Timer();
  // Reads the picture the next step will show while this one is on screen. Tests reach it to
  // run its reads when they choose.
  LoadAhead& loadAhead() { return *loadAhead_; }
  // Reads pictures with `reader` from now on, here and ahead; tests count what is read.
  void setPictureReader(PictureReader reader);

  // Navigation (show/navigation.cpp).
  void btnRewindClick();
  void btnFFClick();
  void ListBox1MouseUp();
  void ListBox1KeyUp(int key);
  void btnRunClick();
  void btnIntervalClick();
  void Image2Click();
  void spIntervalChange();
  // Whether a timed show runs: the Run button's caption is the state. The one place that asks.
  bool showRunning() const;

  // Playlists (playlist/playlist_commands.cpp).
  void OpenPlaylist1Click();
  void OpenPlaylist2Click();
  void SavePlaylist1Click();
  void SavePlaylistAsClick();
  void mnuAddClick();
  void mnuRemoveClick();
  void CheckAll1Click();
  void UncheckAll1Click();

  // Rotation (edit/rotate_commands.cpp). The Reverse Rotation item inverts its own check mark
  // (a checkable action) before mnuReverseClick runs.
  void btnRotateClick();
  void mnuReverseClick();
  void mnuUndoClick();
  // Save picture as (edit/save_commands.cpp).
  void SaveImageAs2Click();
  // Rename picture (edit/rename_commands.cpp).
  void RenameImageClick();
  // Printing (edit/print_commands.cpp).
  void PrintClick();
  void PrinterSetup1Click();

  // The folder and playlist commands once their dialog has answered, so the command line
  // runs them with its own path (show/folder_commands.cpp, playlist/playlist_commands.cpp).
  void openPictureFolder(QString folder, const QString& shownFirst = {});
  void openPlaylistFile(const QString& path);
  // Opens the folder, picture or playlist named on the command line (app/start_target.cpp).
  void openStartTarget(const StartTarget& target);
  Dialogs& dialogs() { return *dialogs_; }
  // The menus' icons, drawn once for the window (window/app/icons.h).
  const ImageList& imageList() const { return *imageList_; }
  const WindowFiles& files() const { return files_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Building the window (app/window_layout.cpp, app/window_menus.cpp).
  void buildControls();
  void buildMenus();
  // Wiring each subsystem's signals, in the file of its handlers.
  void connectShow();
  void connectNavigation();
  void connectFolderCommands();
  void connectPlaylistCommands();
  void connectApp();
  void connectFullScreen();
  void connectViewOptions();
  void connectMenuEnabling();
  void connectHelp();
  void connectRotateCommands();
  void connectSaveCommands();
  void connectRenameCommands();
  void connectPrintCommands();
  void connectDesktop();
  // Connects a signal to a handler run inside the error guard (app/main_window.cpp).
  template <typename Sender, typename Signal, typename Handler>
  void wire(Sender* sender, Signal signal, Handler handler);
  void guarded(const std::function<void()>& handler);

  // The desktop (desktop/desktop_commands.cpp): the screen stays awake while a show runs, as
  // btnRunClick tells each time the caption changes; the desktop's player controls look at the
  // window again after every guarded handler; a close that goes through lets go of both.
  void runStateChanged();
  void desktopLooksAgain();
  void leaveDesktop();
  std::unique_ptr<ScreenAwake, DesktopDeleter> screenAwake_;
  std::unique_ptr<MediaPlayer, DesktopDeleter> mediaPlayer_;

  // Shared by several subsystems (app/main_window.cpp).
  void setStepButtonsEnabled(bool enabled);
  bool volumeReady(const QString& path) const;
  void showInsertDiskMessage(const QString& path);
  QPoint confirmBoxPosition() const;
  void applyBackgroundColour();
  void applyOptionIcons();
  void showRotateButtonForDirection();
  bool entryChecked(std::int32_t index) const;

  // The picture the area holds: the entry it was shown for and the file it was read from.
  // Saving writes the shown picture, so its name comes from here, not from the list's
  // selection, which keys move without showing anything. Empty while the area is.
  struct ShownPicture {
    std::int32_t index = -1; // the entry's row, -1 once the list was filled anew
    QString entry;           // the entry's text, kept up to date while it stays in its row
    std::string path;        // the file found
  };
  std::optional<ShownPicture> shownPicture_;
  // Follows the shown entry's text while the list changes it (show/picture_display.cpp).
  void followShownEntry(const QModelIndex& first, const QModelIndex& last);

  // Shows one entry; false only when its file is missing (show/picture_display.cpp).
  bool showEntry(std::int32_t index);
  // ShowImage without the reading ahead that follows it.
  void showOrPassOver(std::int32_t& index, const QString& origin);
  // Starts reading the entry the next step would show, in the direction last moved.
  void prepareNextPicture();
  Step lastStep_ = Step::Next;
  std::unique_ptr<LoadAhead> loadAhead_;
  PictureReader readPicture_ = readPictureFile;
  bool customReader_ = false; // a test's reader reads every picture, JPEGs included
  // A JPEG shown from a reduced decode while the whole picture is read on the worker.
  struct ReducedShow {
    QSize storedSize;
    FileIdentity identity; // the file the reduced decode read
  };
  // Reads a JPEG being shown: a progressive one on the worker with its first scan painted on
  // the way, a large one reduced to the area (`reduced` then says so), others whole.
  Bitmap readJpegForShow(const std::string& path, PixelMemorySource* memory, QImage& display,
                         std::optional<ReducedShow>& reduced);
  // Shows the reduced picture with its turn, the whole one to follow (show/picture_display.cpp).
  void showReduced(ShownEntry& entry, const ReducedShow& reduced);
  // Steps come faster than pictures decode when one comes sooner after the last picture was
  // on screen than that picture took to read.
  bool hurried() const;
  std::chrono::steady_clock::time_point lastShown_;
  std::chrono::steady_clock::duration lastRead_{};
  bool hurriedStep_ = false; // the step being shown came in a hurry

  // The playlist's contents written to PlaylistFileName (playlist/playlist_commands.cpp).
  void writeCurrentPlaylist();
  // What the menus' enabling reads when one opens (app/menu_state.cpp).
  MenuState menuState() const;

  // The window frame's widths when full-screen mode was entered, and whether the window was
  // maximised then (view/full_screen.cpp).
  QMargins savedFrameMargins_;
  bool savedMaximised_ = false;
  // Hands the help file to the desktop (view/help_commands.cpp).
  UrlOpener openUrl_;
  // The file type last chosen in the save picture dialog, 1 to 4; the dialog keeps it for the run.
  int savePictureFileType_ = 1;
  // The program's one printer, holding what its dialogs chose for the whole run.
  std::unique_ptr<PicturePrinter> picturePrinter_;

  std::unique_ptr<ImageList> imageList_;
  WindowFiles files_;
  std::unique_ptr<Dialogs> dialogs_;
  VolumeProbe volumeReady_;
  std::unique_ptr<FileLookup> fileLookup_;
};

template <typename Sender, typename Signal, typename Handler>
void TForm1::wire(Sender* sender, Signal signal, Handler handler) {
  connect(sender, signal, this,
          [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

} // namespace lantavue
