// Rename picture: the selected entry's file renamed in place, the entry following it.
#include "edit/rename_picture.h"
#include "form/dialogs.h"
#include "form/file_name_text.h"
#include "form/main_window.h"
#include "form/picture_list.h"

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
  const std::string entry = nameBytes(ListBox1->text(selected));
  // Cancel gives back the proposal, so the rename goes on and only lowers the extension.
  const QString answer =
      dialogs_->inputBox(this, QStringLiteral("Rename Image"), QStringLiteral("Type a new name..."),
                         nameText(renameProposal(entry)));
  const std::optional<std::string> renamed =
      renamePicture(nameBytes(PictureFolder), entry, nameBytes(answer));
  if (!renamed) {
    dialogs_->showMessage(this, QString::fromUtf8(kRenameFailedMessage));
    return;
  }
  // The picture area keeps what it shows; the entry is loaded by its new name when next shown.
  ListBox1->setText(selected, nameText(*renamed));
  PlaylistModified = true;
}

} // namespace lantavue
