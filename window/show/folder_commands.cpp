// Choosing the picture folder and listing its pictures.
#include "core/base/error.h"
#include "core/show/folder_scan.h"
#include "window/form/dialogs.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"
#include "window/form/picture_list.h"

#include <QPushButton>

#include <algorithm>

namespace lantavue {

void TForm1::connectFolderCommands() {
  wire(btnFolder, &QPushButton::clicked, &TForm1::btnFolderClick);
  wire(mnuOpen, &QAction::triggered, &TForm1::mnuOpenClick);
  wire(SelectPictureFolder1, &QAction::triggered, &TForm1::SelectPictureFolder1Click);
}

void TForm1::mnuOpenClick() {
  btnFolderClick();
}

void TForm1::SelectPictureFolder1Click() {
  btnFolderClick();
}

QString TForm1::GetFolder() {
  const std::optional<QString> chosen =
      dialogs_->browseForFolder(this, QStringLiteral("Select folder"));
  return chosen && !chosen->isEmpty() ? *chosen : PictureFolder;
}

void TForm1::btnFolderClick() {
  openPictureFolder(GetFolder());
}

void TForm1::openPictureFolder(QString folder, const QString& shownFirst) {
  // Kept without a trailing slash; the root stays "/".
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
    folder.chop(1);
  PictureFolder = folder;
  if (!PictureFolder.isEmpty()) {
    if (!DiskInDrive(PictureFolder)) {
      showInsertDiskMessage(PictureFolder);
      return;
    }
    FillListBox(shownFirst);
  }
  setStepButtonsEnabled(folderExists(nameBytes(PictureFolder)));
}

bool TForm1::DiskInDrive(const QString& path) {
  if (!path.startsWith(QLatin1Char('/')))
    throw LantavueError("Not a valid drive ID");
  return volumeReady(path);
}

void TForm1::FillListBox(const QString& shownFirst) {
  PlaylistModified = true;
  const std::vector<std::string> names = listPictureFiles(nameBytes(PictureFolder));
  ListBox1->entries().setEntriesFrom(names, std::identity{},
                                     [](const std::string&) { return true; });
  if (ListBox1->count() == 0) {
    dialogs_->showMessage(this, QStringLiteral("This folder does not contain any pictures."));
    return;
  }
  const auto asked = std::find(names.begin(), names.end(), nameBytes(shownFirst));
  CurrentIndex = shownFirst.isEmpty() || asked == names.end()
                     ? 0
                     : static_cast<std::int32_t>(asked - names.begin());
  ShowImage(CurrentIndex, QStringLiteral("ListBox1"));
}

} // namespace lantavue
