// Save picture as in the window: the dialog's proposals, the format the typed name picks, and
// the failure message, through the scripted dialogs.
#include "core/picture/codecs/picture_file.h"
#include "core/show/rotation.h"
#include "edit_window.h"
#include "support/test_bitmaps.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace lantavue::test {
namespace {

const QString kFailed = QStringLiteral("Unable to save file. Destination may be read-only.");

class SaveCommandsTest : public EditWindowTest {
protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    pictures.write(QStringLiteral("pier.bmp"), bmpBytes(stored));
  }
  // The entry selected and its picture in the area, as showing it leaves them.
  void present(const QString& text) {
    setList({{text}});
    form->ListBox1->setItemIndex(0);
    form->Image1->setBitmap(stored);
  }
  void answer(const QString& name, int fileType) {
    dialogs->savePictures.push_back(SavePictureChoice{pictures.file(name), fileType});
  }
  Bitmap readBack(const QString& name) const {
    const std::string path = pictures.file(name).toStdString();
    return readPictureFile(path, pictureKindOf(path));
  }
  QStringList folderFiles() const {
    return QDir(pictures.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  const Bitmap stored = distinctPicture(3, 2);
};

TEST_F(SaveCommandsTest, DialogProposesTheEntrysNameTypeAndFolder) {
  struct Case {
    QString entry;
    QString suffix;
    QString name;
    int fileType;
  };
  const Case cases[] = {
      {"pier.jpg", "jpg", "pier", 2},       {"~pier.jpg", "jpg", "~pier", 2},
      {"harbour.PNG", "png", "harbour", 3}, {"St. Ives.gif", "gif", "St. Ives", 1},
      {"%boat.Bmp", "bmp", "%boat", 4},
  };
  for (const Case& c : cases) {
    present(c.entry);
    dialogs->savePictures.push_back(std::nullopt);
    form->SaveImageAs2Click();
    const SavePictureRequest& asked = dialogs->savePictureRequests.back();
    EXPECT_EQ(asked.file.directory, pictures.path()) << c.entry.toStdString();
    EXPECT_EQ(asked.file.defaultSuffix, c.suffix) << c.entry.toStdString();
    EXPECT_EQ(asked.file.fileName, c.name) << c.entry.toStdString();
    EXPECT_EQ(asked.fileType, c.fileType) << c.entry.toStdString();
    EXPECT_EQ(asked.file.filter, "GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg|"
                                 "PNG Files (*.png)|*.png|BMP Files (*.bmp)|*.bmp");
  }
  EXPECT_EQ(folderFiles(), QStringList{"pier.bmp"}) << "cancelled dialogs write nothing";
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

// The dialog keeps the type the user last chose for an entry of none of the four types.
TEST_F(SaveCommandsTest, FileTypeIsRememberedBetweenRuns) {
  present(QStringLiteral("pier.bmp"));
  answer(QStringLiteral("copy.png"), 3);
  form->SaveImageAs2Click();
  present(QStringLiteral("pier.jpeg"));
  dialogs->savePictures.push_back(std::nullopt);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->savePictureRequests.back().fileType, 3);
  EXPECT_EQ(dialogs->savePictureRequests.back().file.fileName, "pier");
  // An entry of a known type sets it again.
  present(QStringLiteral("pier.bmp"));
  dialogs->savePictures.push_back(std::nullopt);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->savePictureRequests.back().fileType, 4);
}

TEST_F(SaveCommandsTest, AllThreeMenuItemsRunTheCommand) {
  present(QStringLiteral("pier.bmp"));
  for (QAction* item : {form->SaveImageAs, form->SaveImageAs1, form->SaveImageAs2}) {
    dialogs->savePictures.push_back(std::nullopt);
    item->trigger();
  }
  EXPECT_EQ(dialogs->savePictureRequests.size(), 3u);
}

TEST_F(SaveCommandsTest, SavingOverThePicturesOwnFileRewritesItInItsFormat) {
  pictures.write(QStringLiteral("pier.jpg"), "old picture");
  present(QStringLiteral("pier.jpg"));
  answer(QStringLiteral("pier.jpg"), 2);
  form->SaveImageAs2Click();
  EXPECT_EQ(fileBytes(pictures.file("pier.jpg")).left(3), QByteArray("\xFF\xD8\xFF"));
  const Bitmap saved = readBack(QStringLiteral("pier.jpg"));
  EXPECT_EQ(saved.width(), 3);
  EXPECT_EQ(saved.height(), 2);
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_EQ(form->ListBox1->count(), 1) << "the new file does not join the list";
}

// The typed extension picks the format, in any letter case; the selected type plays no part.
TEST_F(SaveCommandsTest, TypedExtensionChoosesTheFormat) {
  present(QStringLiteral("pier.bmp"));
  struct Case {
    QString name;
    QByteArray signature;
  };
  for (const Case& c :
       {Case{"harbour.PNG", "\x89PNG"}, Case{"harbour.Gif", "GIF8"}, Case{"harbour.BMP", "BM"}}) {
    answer(c.name, 4);
    form->SaveImageAs2Click();
    EXPECT_TRUE(fileBytes(pictures.file(c.name)).startsWith(c.signature)) << c.name.toStdString();
    expectSameColours(readBack(c.name), stored);
  }
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(SaveCommandsTest, OtherExtensionWritesNothingAndSaysNothing) {
  present(QStringLiteral("pier.bmp"));
  for (const char* name : {"harbour.jpeg", "harbour", "harbour.tif"}) {
    answer(QString::fromUtf8(name), 2);
    form->SaveImageAs2Click();
  }
  EXPECT_EQ(folderFiles(), QStringList{"pier.bmp"});
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(SaveCommandsTest, TurnedPictureIsSavedTurned) {
  setList({{"~pier.bmp"}});
  show(0);
  answer(QStringLiteral("turned.png"), 3);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->savePictureRequests.back().file.fileName, "~pier");
  expectSameColours(readBack(QStringLiteral("turned.png")), rotateQuarterClockwise(stored));
}

// The proposal names the shown picture's own file wherever the list's selection went: keys
// like End move the selection without showing anything, and a missing picture passed over
// with Ignore Missing Pictures on leaves the earlier one in the area.
TEST_F(SaveCommandsTest, ProposalIsThePictureShownWhereverTheSelectionIs) {
  const Bitmap other = distinctPicture(5, 4);
  pictures.write(QStringLiteral("volna.bmp"), bmpBytes(other));
  const QByteArray volnaBefore = fileBytes(pictures.file("volna.bmp"));
  struct Case {
    const char* how;
    std::function<void()> moveSelection;
  };
  const Case cases[] = {
      {"End in the list", [this] { QTest::keyClick(form->ListBox1, Qt::Key_End); }},
      {"a missing picture clicked with Ignore Missing Pictures on",
       [this] {
         form->mnuIgnore->setChecked(true);
         show(1);
       }},
  };
  for (const Case& c : cases) {
    setList({{"pier.bmp"}, {"gone.bmp"}, {"volna.bmp"}});
    form->mnuIgnore->setChecked(false);
    show(0);
    c.moveSelection();
    ASSERT_NE(selected(), 0) << c.how;
    ASSERT_EQ(shown().width(), stored.width()) << c.how;
    answer(QStringLiteral("pier.bmp"), 4);
    form->SaveImageAs2Click();
    const SavePictureRequest& asked = dialogs->savePictureRequests.back();
    EXPECT_EQ(asked.file.fileName, "pier") << c.how;
    EXPECT_EQ(asked.file.defaultSuffix, "bmp") << c.how;
    EXPECT_EQ(asked.fileType, 4) << c.how;
    EXPECT_EQ(fileBytes(pictures.file("volna.bmp")), volnaBefore) << c.how;
    expectSameColours(readBack(QStringLiteral("pier.bmp")), stored);
  }
}

// The file the display found without regard to case is the one proposed, spelt as on disk, so
// that confirming asks before replacing it rather than writing a second file beside it.
TEST_F(SaveCommandsTest, ProposalIsTheFileTheDisplayFound) {
  pictures.mkdir(QStringLiteral("sub"));
  pictures.write(QStringLiteral("sub/Photo.BMP"), bmpBytes(stored));
  pictures.write(QStringLiteral("Photo.BMP"), bmpBytes(stored));
  setList({{"photo.bmp"}, {"sub/Photo.BMP"}});
  for (int row : {0, 1}) {
    show(row);
    dialogs->savePictures.push_back(std::nullopt);
    form->SaveImageAs2Click();
    const SavePictureRequest& asked = dialogs->savePictureRequests.back();
    EXPECT_EQ(asked.file.directory, row == 0 ? pictures.path() : pictures.file("sub")) << row;
    EXPECT_EQ(asked.file.fileName, "Photo") << row;
    EXPECT_EQ(asked.file.defaultSuffix, "BMP") << row;
    EXPECT_EQ(asked.fileType, 4) << row;
  }
  // A turn of the shown entry is in the proposal at once.
  show(0);
  form->btnRotateClick();
  dialogs->savePictures.push_back(std::nullopt);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->savePictureRequests.back().file.fileName, "~Photo");
}

TEST_F(SaveCommandsTest, FailureShowsTheMessageAndChangesNothing) {
  present(QStringLiteral("pier.bmp"));
  pictures.mkdir(QStringLiteral("taken.png"));
  for (const char* name : {"nowhere/harbour.png", "taken.png"}) {
    answer(QString::fromUtf8(name), 3);
    form->SaveImageAs2Click();
  }
  EXPECT_EQ(dialogs->messages, (QStringList{kFailed, kFailed}));
  EXPECT_EQ(entry(0), "pier.bmp");
  EXPECT_TRUE(checked(0));
  expectSameColours(shown(), stored);
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(SaveCommandsTest, WriteProtectedFileIsNotReplaced) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may write anywhere";
  present(QStringLiteral("pier.bmp"));
  const QString path = pictures.write(QStringLiteral("locked.png"), "old picture");
  ::chmod(QFile::encodeName(path).constData(), 0444);
  answer(QStringLiteral("locked.png"), 3);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->messages, QStringList{kFailed});
  EXPECT_EQ(fileBytes(path), "old picture");
  EXPECT_EQ(entry(0), "pier.bmp");
  expectSameColours(shown(), stored);
}

// An entry whose file is missing leaves the picture area empty: there is nothing to write.
TEST_F(SaveCommandsTest, EmptyPictureAreaWritesNothing) {
  setList({{"gone.bmp"}});
  show(0);
  ASSERT_TRUE(shown().isEmpty());
  answer(QStringLiteral("gone.png"), 3);
  form->SaveImageAs2Click();
  EXPECT_EQ(dialogs->messages, QStringList{kFailed});
  EXPECT_EQ(folderFiles(), QStringList{"pier.bmp"});
}

} // namespace
} // namespace lantavue::test
