// Save picture as: the shown picture written to a file the user names.
#include "core/edit/save_picture.h"
#include "core/picture/picture_types.h"
#include "core/show/shown_entry.h"
#include "window/form/dialogs.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QAction>
#include <QStringList>

namespace lantavue {

namespace {

// "GIF Files (*.gif)|*.gif|..." in the order that numbers the file types.
QString savePictureFilter() {
  QStringList parts;
  for (const PictureType* type : saveDialogTypes())
    parts << QString::fromUtf8(type->saveFilter.data(), type->saveFilter.size())
          << QStringLiteral("*") +
                 QString::fromUtf8(type->extension.data(), type->extension.size());
  return parts.join(QLatin1Char('|'));
}

} // namespace

void TForm1::connectSaveCommands() {
  for (QAction* item : {SaveImageAs, SaveImageAs1, SaveImageAs2})
    wire(item, &QAction::triggered, &TForm1::SaveImageAs2Click);
}

void TForm1::SaveImageAs2Click() {
  const int selected = ListBox1->itemIndex();
  if (selected < 0)
    return;
  // The proposal names the file of the picture that is shown, which the selection need not be;
  // with nothing shown, the selected entry's file as the display would find it.
  const std::string entry =
      nameBytes(shownPicture_ ? shownPicture_->entry : entryAsFileName(ListBox1->text(selected)));
  const std::string found = shownPicture_
                                ? shownPicture_->path
                                : locateEntry(nameBytes(PictureFolder), entry, *fileLookup_).path;
  const SaveDialogSetup setup = found.empty() ? saveDialogSetup(nameBytes(PictureFolder), entry)
                                              : saveDialogSetupForFile(found, entry);
  // An entry of another type leaves the file type the user chose last.
  if (setup.fileType != 0)
    savePictureFileType_ = setup.fileType;
  SavePictureRequest request;
  request.file.filter = savePictureFilter();
  request.file.defaultSuffix = QString::fromStdString(setup.defaultExtension).mid(1);
  request.file.fileName = nameText(setup.fileName);
  request.file.directory = nameText(setup.startFolder);
  request.fileType = savePictureFileType_;

  const std::optional<SavePictureChoice> chosen = dialogs_->savePictureFileName(this, request);
  if (!chosen)
    return;
  savePictureFileType_ = chosen->fileType;
  // A name of another type writes nothing and says nothing.
  if (savePicture(nameBytes(chosen->path), Image1->bitmap()) == SaveOutcome::Failed)
    dialogs_->showMessage(this, QString::fromUtf8(kSaveFailedMessage));
}

} // namespace lantavue
