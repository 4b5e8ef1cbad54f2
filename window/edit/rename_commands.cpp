// Rename picture: the selected entry's file renamed in place, the entry following it.
#include "core/edit/rename_picture.h"
#include "core/show/file_lookup.h"
#include "core/show/shown_entry.h"
#include "window/form/dialogs.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"
#include "window/form/picture_list.h"

#include <QAction>

namespace lantavue {

void TForm1::connectRenameCommands() {
  // The picture area's item runs the command as well, as a user choosing it would expect.
  for (QAction* item : {RenameImage, RenameImage1, RenameImage2})
    wire(item, &QAction::triggered, &TForm1::RenameImageClick);
}

void TForm1::RenameImageClick() {
  const int selected = ListBox1->itemIndex();
  if (selected < 0)
    return;
  const std::string folder = nameBytes(PictureFolder);
  // The file renamed is the one the display finds for the entry, spelt as on disk; with none
  // found, the entry's own name, whose rename then fails.
  const EntryFile file =
      locateEntry(folder, nameBytes(entryAsFileName(ListBox1->text(selected))), *fileLookup_);
  const std::string& oldName = file.path.empty() ? file.name : file.foundName;
  // Cancel gives back the proposal, so the rename goes on and only lowers the extension.
  const QString answer =
      dialogs_->inputBox(this, QStringLiteral("Rename Image"), QStringLiteral("Type a new name..."),
                         nameText(oldName));
  const std::optional<std::string> renamed = renamePicture(folder, oldName, nameBytes(answer));
  if (!renamed) {
    dialogs_->showMessage(this, QString::fromUtf8(kRenameFailedMessage));
    return;
  }
  // The picture area keeps what it shows; the entry is loaded by its new name when next shown.
  if (shownPicture_ && shownPicture_->path == file.path)
    shownPicture_->path = joinPath(folder, *renamed);
  ListBox1->setText(selected, nameText(*renamed));
  PlaylistModified = true;
}

} // namespace lantavue
