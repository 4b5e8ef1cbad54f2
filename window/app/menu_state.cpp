// Every menu's items enabled by the state at the moment the menu opens: the File, View and
// Help menus and the picture's and the list's context menus.
#include "core/app/menu_enabling.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFileInfo>
#include <QMenu>

#include <initializer_list>
#include <utility>

namespace lantavue {

namespace {

void enableByRules(std::initializer_list<std::pair<QAction*, MenuRule>> items,
                   const MenuState& state) {
  for (const auto& [item, rule] : items)
    item->setEnabled(isEnabled(rule, state));
}

} // namespace

void TForm1::connectMenuEnabling() {
  wire(File1, &QMenu::aboutToShow, &TForm1::File1Click);
  wire(View1, &QMenu::aboutToShow, &TForm1::View1Click);
  wire(Help1, &QMenu::aboutToShow, &TForm1::Help1Click);
  wire(PopupMenu1, &QMenu::aboutToShow, &TForm1::PopupMenu1Popup);
  wire(PopupMenu2, &QMenu::aboutToShow, &TForm1::PopupMenu2Popup);
}

MenuState TForm1::menuState() const {
  MenuState s;
  s.count = ListBox1->count();
  s.selected = ListBox1->itemIndex();
  if (s.selected >= 0)
    s.selectedText = ListBox1->text(s.selected).left(1).toStdString(); // its marker, if any
  s.current = CurrentIndex;
  s.currentChecked = ListBox1->isChecked(CurrentIndex);
  s.pictureShown = Image1->bitmap().width() != 0;
  s.showStopped = !showRunning();
  s.fullScreen = isFullScreenMode();
  // A folder of that name is no help file.
  s.helpFileExists = QFileInfo(files_.helpPath).isFile();
  return s;
}

void TForm1::File1Click() {
  enableByRules({{SavePlaylist1, MenuRule::Listed},
                 {SavePlaylistAs, MenuRule::Listed},
                 {mnuUndo, MenuRule::UndoRotation},
                 {SaveImageAs, MenuRule::OnSelected},
                 {RenameImage, MenuRule::OnSelected},
                 {Print, MenuRule::OnSelected}},
                menuState());
}

void TForm1::View1Click() {
  enableByRules({{FullScreen2, MenuRule::NormalScreen}, {ExitFullScreen2, MenuRule::FullScreen}},
                menuState());
}

void TForm1::Help1Click() {
  enableByRules({{Help2, MenuRule::HelpFile}}, menuState());
}

void TForm1::PopupMenu1Popup() {
  enableByRules({{mnuAdd, MenuRule::AddToPlaylist},
                 {mnuRemove, MenuRule::RemoveFromPlaylist},
                 {ExitFullScreen1, MenuRule::FullScreen},
                 {FullScreen1, MenuRule::NormalScreen},
                 {SaveImageAs1, MenuRule::OnSelected},
                 {RenameImage1, MenuRule::OnSelected}},
                menuState());
}

void TForm1::PopupMenu2Popup() {
  enableByRules({{CheckAll1, MenuRule::Listed},
                 {UncheckAll1, MenuRule::Listed},
                 {SaveImageAs2, MenuRule::OnSelected},
                 {RenameImage2, MenuRule::OnSelected}},
                menuState());
}

} // namespace lantavue
