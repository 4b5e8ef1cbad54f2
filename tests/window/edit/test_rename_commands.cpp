// Rename picture in the window: the input box, the file renamed, the entry following it.
#include "core/show/rotation.h"
#include "edit_window.h"
#include "support/test_bitmaps.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>

#include <optional>

namespace lantavue::test {
namespace {

const QString kFailed = QStringLiteral("Unable to rename image file.");

class RenameCommandsTest : public EditWindowTest {
protected:
  // Every file under `folder`, by its path relative to it.
  static QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
      files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
  }
};

TEST_F(RenameCommandsTest, AnswerRenamesTheFileAndTheEntryInPlace) {
  struct Case {
    QString entry;
    std::optional<QString> answer; // nullopt: Cancel
    QStringList others;            // files in the folder besides the entry's
    QString offered;
    QString renamed; // the entry afterwards; empty when the rename fails
    QStringList filesAfter;
  };
  const Case cases[] = {
      {"pier.jpg", "harbour", {}, "pier.jpg", "harbour.jpg", {"harbour.jpg"}},
      {"pier.jpg", "harbour.png", {}, "pier.jpg", "harbour.jpg", {"harbour.jpg"}},
      {"pier.jpg", "St. Ives", {}, "pier.jpg", "St.jpg", {"St.jpg"}},
      {"Pier.JPG", std::nullopt, {}, "Pier.JPG", "Pier.jpg", {"Pier.jpg"}},
      {"pier.jpg", std::nullopt, {}, "pier.jpg", "pier.jpg", {"pier.jpg"}},
      {"pier.jpg", "pier", {}, "pier.jpg", "pier.jpg", {"pier.jpg"}},
      {"pier.jpg", "", {}, "pier.jpg", ".jpg", {".jpg"}},
      // The entry keeps naming its file: a folder part stays in it.
      {"pier.jpg",
       "old/pier",
       {"old/keep.txt"},
       "pier.jpg",
       "old/pier.jpg",
       {"old/keep.txt", "old/pier.jpg"}},
      {"sub/inner.png",
       std::nullopt,
       {"sub/keep.txt"},
       "sub/inner.png",
       "sub/inner.png",
       {"sub/inner.png", "sub/keep.txt"}},
      {"~sub/inner.png",
       "sub/outer",
       {"sub/keep.txt"},
       "sub/inner.png",
       "sub/outer.png",
       {"sub/keep.txt", "sub/outer.png"}},
      // The file the display finds without regard to case is the one offered and renamed.
      {"photo.bmp", std::nullopt, {}, "Photo.BMP", "Photo.bmp", {"Photo.bmp"}},
      {"+photo.bmp", "boat", {}, "Photo.BMP", "boat.bmp", {"boat.bmp"}},
      {"~pier.jpg", "harbour", {}, "pier.jpg", "harbour.jpg", {"harbour.jpg"}},
      {"pier.jpg", "harbour", {"harbour.jpg"}, "pier.jpg", "", {"harbour.jpg", "pier.jpg"}},
      {"gone.jpg", "harbour", {}, "gone.jpg", "", {}},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string name =
        c.entry.toStdString() + " -> " + c.answer.value_or("(Cancel)").toStdString();
    const QString folder = pictures.mkdir(QString::number(++number));
    for (const QString& other : c.others) {
      QDir(folder).mkpath(QFileInfo(other).path());
      QFile(folder + '/' + other).open(QIODevice::WriteOnly);
    }
    if (c.entry != "gone.jpg")
      QFile(folder + '/' + c.offered).open(QIODevice::WriteOnly);
    setList({{"first.jpg"}, {c.entry, false}, {"last.jpg"}});
    form->PictureFolder = folder;
    form->ListBox1->setItemIndex(1);
    form->PlaylistModified = false;
    dialogs->messages.clear();
    dialogs->inputs.push_back(c.answer);
    form->RenameImageClick();

    EXPECT_EQ(dialogs->inputBoxes.back(),
              (QStringList{"Rename Image", "Type a new name...", c.offered}))
        << name;
    EXPECT_EQ(filesUnder(folder), c.filesAfter) << name;
    EXPECT_EQ(entry(1), c.renamed.isEmpty() ? c.entry : c.renamed) << name;
    EXPECT_FALSE(checked(1)) << name;
    EXPECT_EQ(selected(), 1) << name;
    EXPECT_EQ(entry(0), "first.jpg") << name;
    EXPECT_EQ(entry(2), "last.jpg") << name;
    EXPECT_EQ(form->PlaylistModified, !c.renamed.isEmpty()) << name;
    EXPECT_EQ(dialogs->messages, c.renamed.isEmpty() ? QStringList{kFailed} : QStringList{})
        << name;
  }
}

// The picture area keeps what it shows, turned as it was; the status bar keeps the old path.
TEST_F(RenameCommandsTest, PictureAreaIsNotUpdated) {
  const Bitmap stored = distinctPicture(3, 2);
  pictures.write(QStringLiteral("pier.bmp"), bmpBytes(stored));
  setList({{"~pier.bmp"}});
  show(0);
  dialogs->inputs.push_back(QStringLiteral("harbour"));
  form->RenameImageClick();
  EXPECT_EQ(entry(0), "harbour.bmp");
  expectSameColours(shown(), rotateQuarterClockwise(stored));
  EXPECT_EQ(form->StatusPanels[0]->text(), pictures.file("pier.bmp"));
  EXPECT_EQ(fileBytes(pictures.file("harbour.bmp")), bmpBytes(stored));
}

TEST_F(RenameCommandsTest, AllThreeMenuItemsRunTheCommand) {
  pictures.write(QStringLiteral("pier.jpg"), "picture");
  setList({{"pier.jpg"}});
  form->ListBox1->setItemIndex(0);
  const char* const names[] = {"a", "b", "c"};
  for (const char* answer : names)
    dialogs->inputs.push_back(QString::fromUtf8(answer));
  for (QAction* item : {form->RenameImage, form->RenameImage1, form->RenameImage2})
    item->trigger();
  EXPECT_EQ(dialogs->inputBoxes.size(), 3u);
  EXPECT_EQ(entry(0), "c.jpg");
  EXPECT_TRUE(QFile::exists(pictures.file("c.jpg")));
}

} // namespace
} // namespace lantavue::test
