// Start-up from the settings file and the close sequence.
#include "core/app/settings_file.h"
#include "core/base/error.h"
#include "core/files/colour_names.h"
#include "window/app/error_guard.h"
#include "window/form/dialogs.h"
#include "window/form/file_name_text.h"
#include "window/form/main_window.h"

#include <QSpinBox>
#include <QTimer>

namespace lantavue {

void TForm1::FormCreate() {
  const SettingsRead read = readSettings(files_.settingsPath.toStdString());
  const SettingsValues& v = read.values;
  // A value other than the box's own runs its change handler, which sets the timer.
  spInterval->setValue(v.Interval);
  CurrentIndex = v.Count;
  PictureFolder = nameText(v.Folder);
  mnuIgnore->setChecked(v.Ignore);
  mnuStretch->setChecked(v.Stretch);
  BackgroundColour = v.Background;
  mnuReverse->setChecked(v.Swap);

  Timer1->setInterval(spInterval->value() * 1000);
  applyBackgroundColour();
  applyOptionIcons();
  showRotateButtonForDirection();
  // A damaged colour is reported once start-up is complete, so the window opens in
  // a consistent state with the default colour and every other setting applied.
  if (read.backgroundError)
    throw LantavueError(*read.backgroundError);
}

void TForm1::FormCloseQuery(bool& canClose) {
  if (PlaylistModified) {
    switch (dialogs_->confirm(this, QStringLiteral("Do you want to save the playlist?"),
                              confirmBoxPosition())) {
    case Answer::Cancel:
      canClose = false;
      return;
    case Answer::Yes:
      // A failed save ends the close here, through the error box.
      SavePlaylist1Click();
      break;
    case Answer::No:
      break;
    }
  }
  SettingsValues v;
  v.Interval = spInterval->value();
  v.Folder = nameBytes(PictureFolder);
  v.Count = CurrentIndex;
  v.Ignore = mnuIgnore->isChecked();
  v.Stretch = mnuStretch->isChecked();
  v.Background = BackgroundColour;
  v.Swap = mnuReverse->isChecked();
  try {
    writeSettings(files_.settingsPath.toStdString(), v);
  } catch (const std::exception& e) {
    // The settings are lost for this run, but the user asked to close: say so and close.
    dialogs_->showError(this, errorBoxText(QString::fromUtf8(e.what())));
  }
}

} // namespace lantavue
