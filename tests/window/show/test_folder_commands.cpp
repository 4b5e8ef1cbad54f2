#include "support/window_fixture.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace lantavue::test {
namespace {

class FolderCommandsTest : public WindowTest {
protected:
  QStringList listed() const {
    QStringList names;
    for (const auto& e : form->ListBox1->entries().entries())
      names << e.text;
    return names;
  }
  bool allChecked() const {
    for (const auto& e : form->ListBox1->entries().entries())
      if (!e.checked)
        return false;
    return true;
  }
  // The seven buttons that follow whether the folder exists.
  std::vector<bool> stepButtons() const {
    return {form->btnPrevious->isEnabled(), form->btnNext->isEnabled(),
            form->btnRun->isEnabled(),      form->btnRewind->isEnabled(),
            form->btnFF->isEnabled(),       form->btnRotate->isEnabled(),
            form->btnRotateRev->isEnabled()};
  }
  const std::vector<bool> allOn = std::vector<bool>(7, true);
  const std::vector<bool> allOff = std::vector<bool>(7, false);
};

TEST_F(FolderCommandsTest, ScanListsJpegsFirstChecksEverythingAndShowsTheFirst) {
  pictures.write("b.png", solidBmp(2, 2, 0));
  pictures.write("c.jpg", QByteArray("not really a jpeg"));
  pictures.write("a.JPG", QByteArray("nor this"));
  pictures.write("d.bmp", solidBmp(3, 3, 0));
  pictures.write(".hidden.bmp", solidBmp(3, 3, 0));
  pictures.mkdir("folder.jpg");
  dialogs->folders.push_back(pictures.path() + "/");
  form->btnFolderClick();

  EXPECT_EQ(dialogs->folderTitles, QStringList{"Select folder"});
  EXPECT_EQ(form->PictureFolder, pictures.path()) << "kept without its trailing slash";
  const QStringList names = listed();
  ASSERT_EQ(names.size(), 4);
  EXPECT_TRUE((names.mid(0, 2) == QStringList{"a.JPG", "c.jpg"}) ||
              (names.mid(0, 2) == QStringList{"c.jpg", "a.JPG"}));
  EXPECT_EQ(names.mid(2), (QStringList{"d.bmp", "b.png"}));
  EXPECT_TRUE(allChecked());
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_EQ(form->ListBox1->itemIndex(), 0);
  EXPECT_TRUE(form->ListBox1->isMarkedBad(0)) << "the first JPEG is damaged";
  EXPECT_EQ(stepButtons(), allOn);
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(FolderCommandsTest, CancellingRescansTheRememberedFolder) {
  pictures.write("a.bmp", solidBmp(2, 2, 0));
  pictures.write("b.bmp", solidBmp(2, 2, 0));
  dialogs->folders.push_back(pictures.path());
  form->btnFolderClick();
  form->ListBox1->setChecked(1, false);
  form->CurrentIndex = 1;
  form->PlaylistModified = false;

  dialogs->folders.push_back(std::nullopt);
  form->mnuOpen->trigger();
  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_TRUE(allChecked());
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_TRUE(form->PlaylistModified);
}

TEST_F(FolderCommandsTest, CancellingWithNoFolderDoesNothingButDisableTheButtons) {
  dialogs->folders.push_back(std::nullopt);
  form->SelectPictureFolder1->trigger();
  EXPECT_TRUE(form->PictureFolder.isEmpty());
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(stepButtons(), allOff);
  EXPECT_FALSE(form->PlaylistModified);
}

TEST_F(FolderCommandsTest, AFolderWithoutPicturesSaysSoAndStillEnablesTheButtons) {
  pictures.write("a.bmp", solidBmp(2, 2, 0xFF0000));
  dialogs->folders.push_back(pictures.path());
  form->btnFolderClick();
  form->CurrentIndex = 0;
  const QString empty = pictures.mkdir("empty");
  dialogs->folders.push_back(empty);
  form->btnFolderClick();
  EXPECT_EQ(dialogs->messages, QStringList{"This folder does not contain any pictures."});
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_EQ(form->Image1->bitmap().width(), 2) << "the area keeps its picture";
  EXPECT_EQ(form->StatusPanels[0]->text(), pictures.file("a.bmp"));
  EXPECT_EQ(stepButtons(), allOn);
}

TEST_F(FolderCommandsTest, AVanishedFolderSaysSoAndDisablesTheButtons) {
  const QString gone = pictures.mkdir("gone");
  QDir(gone).removeRecursively();
  dialogs->folders.push_back(gone);
  form->btnFolderClick();
  EXPECT_EQ(dialogs->messages, QStringList{"This folder does not contain any pictures."});
  EXPECT_EQ(form->PictureFolder, gone);
  EXPECT_EQ(stepButtons(), allOff);
}

TEST_F(FolderCommandsTest, AVolumeThatIsNotReadyLeavesTheListAsItWas) {
  pictures.write("a.bmp", solidBmp(2, 2, 0));
  createWindow([](const std::string&) { return false; });
  dialogs->folders.push_back(pictures.path());
  form->btnFolderClick();
  ASSERT_EQ(dialogs->messages.size(), 1);
  EXPECT_TRUE(dialogs->messages[0].startsWith("Please insert a disk in drive /"));
  EXPECT_TRUE(dialogs->messages[0].endsWith(" and try again."));
  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(stepButtons(), allOff);
  EXPECT_FALSE(form->PlaylistModified);
}

TEST_F(FolderCommandsTest, ARelativePathIsNoValidDrive) {
  dialogs->folders.push_back(QStringLiteral("relative/pictures"));
  QTest::mouseClick(form->btnFolder, Qt::LeftButton);
  EXPECT_EQ(dialogs->errors, QStringList{"Not a valid drive ID."});
  EXPECT_EQ(form->PictureFolder, "relative/pictures");
  EXPECT_EQ(stepButtons(), allOff);
}

TEST_F(FolderCommandsTest, TheRootStaysASlash) {
  dialogs->folders.push_back(QStringLiteral("/"));
  form->btnFolderClick();
  EXPECT_EQ(form->PictureFolder, "/");
  EXPECT_EQ(stepButtons(), allOn);
}

} // namespace
} // namespace lantavue::test
