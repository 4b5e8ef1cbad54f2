// A folder whose file names are not all UTF-8 (a Latin-1 name from an old disk), through the
// commands: listed, shown, stepped, turned, saved in a playlist and reopened, renamed.
#include "core/files/text_encoding.h"
#include "support/core_files.h"
#include "support/window_fixture.h"
#include "window/form/file_name_text.h"
#include "window/form/picture_list.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

#include <fstream>
#include <sys/stat.h>

namespace lantavue::test {
namespace {

const std::string kLatin1Name = "\xE9t\xE9.bmp"; // "été.bmp" in Latin-1: not UTF-8

class NamesAsBytesTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Widths tell the pictures apart on the status bar.
    writeFile(kLatin1Name, solidBmp(2, 1, 0x102030));
    writeFile("caf\xC3\xA9.bmp", solidBmp(3, 1, 0x102030));
    writeFile("zoo.bmp", solidBmp(4, 1, 0x102030));
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
  }
  std::string folderBytes() const { return nameBytes(pictures.path()); }
  void writeFile(const std::string& name, const QByteArray& bytes) const {
    std::ofstream(folderBytes() + "/" + name, std::ios::binary)
        .write(bytes.constData(), bytes.size());
  }
  bool exists(const std::string& name) const {
    struct stat st {};
    return ::stat((folderBytes() + "/" + name).c_str(), &st) == 0;
  }
  std::vector<std::string> listedBytes() const {
    std::vector<std::string> names;
    for (const auto& e : form->ListBox1->entries().entries())
      names.push_back(nameBytes(e.text));
    return names;
  }
  int rowOf(const std::string& name) const {
    const std::vector<std::string> names = listedBytes();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  QString shownSize() const { return form->StatusPanels[1]->text(); }
};

TEST_F(NamesAsBytesTest, IsListedAsItsBytesAndShownLeniently) {
  std::vector<std::string> listed = listedBytes();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"caf\xC3\xA9.bmp", "zoo.bmp", kLatin1Name}));
  const QModelIndex row = form->ListBox1->entries().index(rowOf(kLatin1Name));
  EXPECT_EQ(row.data(Qt::DisplayRole).toString(), QStringLiteral("\uFFFDt\uFFFD.bmp"));
  EXPECT_EQ(form->ListBox1->entries().index(rowOf("caf\xC3\xA9.bmp")).data().toString(),
            QStringLiteral("café.bmp"));
}

TEST_F(NamesAsBytesTest, IsShownAndSteppedOverLikeAnyOther) {
  int latin1Shown = 0;
  for (int step = 0; step < 3; ++step) {
    form->btnNextClick();
    const bool latin1 = form->CurrentIndex == rowOf(kLatin1Name);
    EXPECT_FALSE(form->ListBox1->isMarkedBad(form->CurrentIndex)) << step;
    EXPECT_FALSE(form->Panel6->isVisibleTo(form.get())) << step;
    if (latin1) {
      ++latin1Shown;
      EXPECT_EQ(shownSize(), "2 x 1");
      EXPECT_EQ(form->StatusPanels[0]->text(),
                pictures.path() + QStringLiteral("/\uFFFDt\uFFFD.bmp"));
    }
  }
  EXPECT_EQ(latin1Shown, 1);
}

TEST_F(NamesAsBytesTest, SurvivesTurnSaveAndReopenWithItsCheckMark) {
  const int row = rowOf(kLatin1Name);
  form->CurrentIndex = row;
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  form->btnRotate->setEnabled(true);
  form->btnRotate->click();
  form->ListBox1->setChecked(row, false);
  const QString list = home.file("bytes.lst");
  dialogs->saveFiles.push_back(list);
  form->SavePlaylistAsClick();
  EXPECT_TRUE(isValidUtf8(readBytes(nameBytes(list))));

  dialogs->folders.push_back(home.mkdir("elsewhere"));
  form->btnFolderClick();
  dialogs->openFiles.push_back(list);
  form->OpenPlaylist1Click();
  const std::vector<std::string> reopened = listedBytes();
  ASSERT_EQ(reopened.size(), 3u);
  EXPECT_EQ(reopened[static_cast<std::size_t>(row)], "~" + kLatin1Name);
  EXPECT_FALSE(form->ListBox1->isChecked(row));
  EXPECT_EQ(form->CurrentIndex, row);
  EXPECT_EQ(shownSize(), "2 x 1");
  EXPECT_FALSE(form->ListBox1->isMarkedBad(row));
}

TEST_F(NamesAsBytesTest, IsRenamedByItsBytes) {
  const int row = rowOf(kLatin1Name);
  form->CurrentIndex = row;
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  // The proposal left as it is names the same file: nothing moves.
  dialogs->inputs.push_back(std::nullopt);
  form->RenameImageClick();
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(listedBytes()[static_cast<std::size_t>(row)], kLatin1Name);
  EXPECT_TRUE(exists(kLatin1Name));

  dialogs->inputs.push_back(QStringLiteral("été"));
  form->RenameImageClick();
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_FALSE(exists(kLatin1Name));
  EXPECT_TRUE(exists("\xC3\xA9t\xC3\xA9.bmp"));
  EXPECT_EQ(listedBytes()[static_cast<std::size_t>(row)], "\xC3\xA9t\xC3\xA9.bmp");
}

} // namespace
} // namespace lantavue::test
