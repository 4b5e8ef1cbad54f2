#include "support/window_fixture.h"
#include "window/form/picture_list.h"

#include <QMenu>
#include <QPushButton>

namespace lantavue::test {
namespace {

class MainMenusTest : public WindowTest {
protected:
  void openPictures() {
    pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
    pictures.write("b.bmp", solidBmp(4, 3, 0x00FF00));
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
    ASSERT_EQ(form->ListBox1->count(), 2);
  }
  // The File menu opens; what its six state-bound items then offer.
  struct FileItems {
    bool savePlaylist, savePlaylistAs, undo, saveImageAs, rename, print;
    friend bool operator==(const FileItems&, const FileItems&) = default;
    friend std::ostream& operator<<(std::ostream& out, const FileItems& f) {
      return out << f.savePlaylist << f.savePlaylistAs << f.undo << f.saveImageAs << f.rename
                 << f.print;
    }
  };
  FileItems openFileMenu() {
    emit form->File1->aboutToShow();
    return {form->SavePlaylist1->isEnabled(), form->SavePlaylistAs->isEnabled(),
            form->mnuUndo->isEnabled(),       form->SaveImageAs->isEnabled(),
            form->RenameImage->isEnabled(),   form->Print->isEnabled()};
  }
  void expectOthersEnabled() {
    for (const QAction* item :
         {form->mnuOpen, form->OpenPlaylist1, form->mnuReverse, form->mnuStretch, form->mnuIgnore,
          form->BackgroundColour1, form->PrinterSetup1, form->Exit1})
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  }
};

TEST_F(MainMenusTest, FileMenuWithAnEmptyList) {
  EXPECT_EQ(openFileMenu(), (FileItems{false, false, false, false, false, false}));
  expectOthersEnabled();
}

TEST_F(MainMenusTest, FileMenuFollowsTheSelectedEntryAndTheShow) {
  openPictures();
  ASSERT_EQ(form->ListBox1->itemIndex(), 0);
  EXPECT_EQ(openFileMenu(), (FileItems{true, true, false, true, true, true})) << "a plain entry";

  form->ListBox1->setText(1, QStringLiteral("+b.bmp"));
  form->ListBox1->setItemIndex(1);
  EXPECT_EQ(openFileMenu(), (FileItems{true, true, true, true, true, true})) << "a turned entry";

  form->btnRunClick();
  ASSERT_TRUE(form->showRunning());
  EXPECT_EQ(openFileMenu(), (FileItems{true, true, false, false, false, false})) << "show running";
  form->btnRunClick();

  form->ListBox1->setItemIndex(-1);
  ASSERT_EQ(form->ListBox1->itemIndex(), -1);
  EXPECT_EQ(openFileMenu(), (FileItems{true, true, false, false, false, false})) << "none selected";
  expectOthersEnabled();
}

TEST_F(MainMenusTest, ViewMenuOffersTheOtherMode) {
  emit form->View1->aboutToShow();
  EXPECT_TRUE(form->FullScreen2->isEnabled());
  EXPECT_FALSE(form->ExitFullScreen2->isEnabled());
  form->FullScreen2->trigger();
  ASSERT_TRUE(form->isFullScreenMode());
  emit form->View1->aboutToShow();
  EXPECT_FALSE(form->FullScreen2->isEnabled());
  EXPECT_TRUE(form->ExitFullScreen2->isEnabled());
  form->ExitFullScreen2->trigger();
  emit form->View1->aboutToShow();
  EXPECT_TRUE(form->FullScreen2->isEnabled());
  EXPECT_FALSE(form->ExitFullScreen2->isEnabled());
}

} // namespace
} // namespace lantavue::test
