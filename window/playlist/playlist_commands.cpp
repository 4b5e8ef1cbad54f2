// Opening and saving playlists, and the check-mark commands.
#include "core/playlist/playlist_file.h"
#include "core/show/folder_scan.h"
#include "window/form/dialogs.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>

namespace lantavue {

namespace {

const QString kPlaylistFilter = QStringLiteral("Lantavue Playlist Files (*.lst)|*.lst");

} // namespace

void TForm1::connectPlaylistCommands() {
  wire(OpenPlaylist1, &QAction::triggered, &TForm1::OpenPlaylist1Click);
  wire(OpenPlaylist2, &QAction::triggered, &TForm1::OpenPlaylist2Click);
  wire(SavePlaylist1, &QAction::triggered, &TForm1::SavePlaylist1Click);
  wire(SavePlaylistAs, &QAction::triggered, &TForm1::SavePlaylistAsClick);
  wire(mnuAdd, &QAction::triggered, &TForm1::mnuAddClick);
  wire(mnuRemove, &QAction::triggered, &TForm1::mnuRemoveClick);
  wire(CheckAll1, &QAction::triggered, &TForm1::CheckAll1Click);
  wire(UncheckAll1, &QAction::triggered, &TForm1::UncheckAll1Click);
  connect(ListBox1, &PictureList::contextMenuWanted, this,
          [this](const QPoint& at) { PopupMenu2->popup(at); });
}

void TForm1::OpenPlaylist1Click() {
  const std::optional<QString> chosen =
      dialogs_->openFileName(this, {kPlaylistFilter, QStringLiteral("lst"), {}, {}});
  if (chosen)
    openPlaylistFile(*chosen);
}

void TForm1::openPlaylistFile(const QString& path) {
  // The name is taken only once the file is going to be read: a command that stops before
  // keeps the old one, so a later save cannot overwrite a list that was never read.
  if (!path.startsWith(QLatin1Char('/'))) {
    dialogs_->showMessage(this, QStringLiteral("Please insert disk in drive ") + path.left(1));
  } else if (!volumeReady(path)) {
    showInsertDiskMessage(path);
    return;
  }
  PlaylistFileName = path;

  const PlaylistContents contents = ReadPlaylist(nameBytes(PlaylistFileName));
  PictureFolder = nameText(contents.Folder);
  CurrentIndex = contents.Position;
  ListBox1->entries().setEntriesFrom(contents.Entries, &PlaylistEntry::Name,
                                     &PlaylistEntry::Checked);
  if (CurrentIndex > ListBox1->count() - 1)
    CurrentIndex = 0;

  if (PictureFolder.isEmpty() || !PictureFolder.startsWith(QLatin1Char('/')))
    return;
  if (!volumeReady(PictureFolder)) {
    showInsertDiskMessage(PictureFolder);
    return;
  }
  setStepButtonsEnabled(folderExists(nameBytes(PictureFolder)));
  rbPlaylist->setChecked(true);
  setWindowTitle(QStringLiteral("Lantavue [") +
                 shownName(QFileInfo(PlaylistFileName).completeBaseName()) + QLatin1Char(']'));
  ShowImage(CurrentIndex, QStringLiteral("openplaylist"));
}

void TForm1::OpenPlaylist2Click() {
  OpenPlaylist1Click();
}

void TForm1::SavePlaylist1Click() {
  if (PlaylistFileName.isEmpty()) {
    SavePlaylistAsClick();
    return;
  }
  writeCurrentPlaylist();
}

void TForm1::SavePlaylistAsClick() {
  const std::optional<QString> chosen =
      dialogs_->saveFileName(this, {kPlaylistFilter, QStringLiteral("lst"), PlaylistFileName, {}});
  if (!chosen)
    return;
  PlaylistFileName = *chosen;
  writeCurrentPlaylist();
}

void TForm1::writeCurrentPlaylist() {
  PlaylistContents contents;
  contents.Folder = nameBytes(PictureFolder);
  contents.Position = CurrentIndex;
  const auto& entries = ListBox1->entries().entries();
  contents.Entries.reserve(entries.size());
  for (const auto& e : entries)
    contents.addEntry(nameBytes(e.text), e.checked);
  WritePlaylist(nameBytes(PlaylistFileName), contents);
  // Cleared only once the file is written: a failed save must still be offered
  // again when the window closes.
  PlaylistModified = false;
}

void TForm1::mnuAddClick() {
  if (CurrentIndex >= 0 && CurrentIndex < ListBox1->count())
    ListBox1->setChecked(CurrentIndex, true);
}

void TForm1::mnuRemoveClick() {
  if (CurrentIndex >= 0 && CurrentIndex < ListBox1->count())
    ListBox1->setChecked(CurrentIndex, false);
}

void TForm1::CheckAll1Click() {
  ListBox1->entries().setAllChecked(true);
}

void TForm1::UncheckAll1Click() {
  ListBox1->entries().setAllChecked(false);
}

} // namespace lantavue
