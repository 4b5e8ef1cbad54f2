// The File and View menus' items enabled by the state at the moment the menu opens.
#include "form/main_window.h"
#include "view/menu_enabling.h"

#include <QMenu>

namespace lantavue {

void TForm1::connectMainMenus() {
  wire(File1, &QMenu::aboutToShow, &TForm1::File1Click);
  wire(View1, &QMenu::aboutToShow, &TForm1::View1Click);
}

void TForm1::File1Click() {
  const MainMenuEnabling e = mainMenuEnabling(menuState());
  SavePlaylist1->setEnabled(e.savePlaylist);
  SavePlaylistAs->setEnabled(e.savePlaylistAs);
  mnuUndo->setEnabled(e.undoRotation);
  SaveImageAs->setEnabled(e.saveImageAs);
  RenameImage->setEnabled(e.renameImage);
  Print->setEnabled(e.print);
}

void TForm1::View1Click() {
  const MainMenuEnabling e = mainMenuEnabling(menuState());
  FullScreen2->setEnabled(e.fullScreen);
  ExitFullScreen2->setEnabled(e.exitFullScreen);
}

} // namespace lantavue
