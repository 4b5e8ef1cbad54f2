#include "core/app/command_line.h"
#include "core/picture/codecs/picture_file.h"
#include "support/manual_runner.h"
#include "support/window_fixture.h"
#include "window/form/load_ahead.h"
#include "window/form/picture_list.h"

#include <QFile>

#include <QLabel>
#include <QPushButton>

#include <map>

namespace lantavue::test {
namespace {

using Kind = StartTarget::Kind;

// What the command line names is opened by the folder and playlist commands, without asking.
class StartTargetTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    pictures.write("a.bmp", solidBmp(2, 2, 0xff0000));
    pictures.write("b.bmp", solidBmp(3, 2, 0x00ff00));
    pictures.write("c.bmp", solidBmp(4, 2, 0x0000ff));
  }
  QStringList listed() const {
    QStringList names;
    for (const auto& e : form->ListBox1->entries().entries())
      names << e.text;
    return names;
  }
  QStringList listedSorted() const {
    QStringList names = listed();
    names.sort();
    return names;
  }
  // The pictures' sizes tell them apart on the status bar.
  const std::map<QString, QString> sizes{
      {"a.bmp", "2 x 2"}, {"b.bmp", "3 x 2"}, {"c.bmp", "4 x 2"}};
  void expectNothingAsked() const {
    EXPECT_TRUE(dialogs->folderTitles.isEmpty());
    EXPECT_TRUE(dialogs->openRequests.empty());
  }
};

TEST_F(StartTargetTest, NoPathLeavesTheStartAsItIs) {
  form->openStartTarget({});
  expectNothingAsked();
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_FALSE(form->btnNext->isEnabled());
}

TEST_F(StartTargetTest, FolderIsScannedAsIfChosenInTheBrowser) {
  form->openStartTarget({Kind::Folder, pictures.path().toStdString(), {}});
  expectNothingAsked();
  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_EQ(listedSorted(), (QStringList{"a.bmp", "b.bmp", "c.bmp"}));
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_TRUE(form->btnNext->isEnabled());
}

TEST_F(StartTargetTest, PictureChoosesItsFolderAndIsShown) {
  // Each picture in turn, so the first listed and the later ones are both covered.
  for (const auto& [name, size] : sizes) {
    form->openStartTarget({Kind::Picture, pictures.path().toStdString(), name.toStdString()});
    expectNothingAsked();
    ASSERT_EQ(listedSorted(), (QStringList{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(listed().value(form->CurrentIndex), name);
    EXPECT_EQ(form->ListBox1->itemIndex(), form->CurrentIndex) << name.toStdString();
    EXPECT_EQ(form->StatusPanels[1]->text(), size) << name.toStdString();
  }
}

TEST_F(StartTargetTest, PictureNotListedLeavesTheFirstShown) {
  form->openStartTarget({Kind::Picture, pictures.path().toStdString(), "gone.bmp"});
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_EQ(form->StatusPanels[1]->text(), sizes.at(listed().value(0)));
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

// A picture opened by name is the only one read before it is on screen; what is read ahead
// afterwards is the next step's picture, never the one on screen.
TEST_F(StartTargetTest, APictureAskedForByNameIsReadOnce) {
  auto manual = std::make_unique<ManualRunner>();
  ManualRunner* runner = manual.get();
  form->loadAhead().setRunner(std::move(manual));
  std::map<std::string, int> reads;
  form->setPictureReader(
      [&reads](const std::string& path, PictureKind kind, PixelMemorySource* memory) {
        ++reads[path.substr(path.rfind('/') + 1)];
        return readPictureFile(path, kind, memory);
      });

  form->openStartTarget(startTargetFor(pictures.file("c.bmp").toStdString(), PathType::File));
  EXPECT_EQ(form->StatusPanels[1]->text(), sizes.at("c.bmp"));
  EXPECT_EQ(reads, (std::map<std::string, int>{{"c.bmp", 1}}));
  runner->runAll();
  EXPECT_EQ(reads.at("c.bmp"), 1);

  // Alone in its folder, the picture is every step's next one: it is not read again ahead.
  const QString alone = home.mkdir("alone");
  QFile::copy(pictures.file("b.bmp"), alone + "/b.bmp");
  reads.clear();
  form->openStartTarget(startTargetFor((alone + "/b.bmp").toStdString(), PathType::File));
  runner->runAll();
  EXPECT_EQ(reads, (std::map<std::string, int>{{"b.bmp", 1}}));
  EXPECT_EQ(form->StatusPanels[1]->text(), sizes.at("b.bmp"));
}

// A file manager hands over any file of the desktop entry's types, .jpeg among them: its folder
// is listed as if chosen, and the file is shown when the list holds it.
TEST_F(StartTargetTest, AnyFileListsItsFolder) {
  for (const char* name : {"photo.jpeg", "notes.txt"}) {
    const QString file = pictures.write(QString::fromUtf8(name), "not listed");
    form->openStartTarget(startTargetFor(file.toStdString(), pathTypeOf(file.toStdString())));
    EXPECT_EQ(form->PictureFolder, pictures.path()) << name;
    EXPECT_EQ(listedSorted(), (QStringList{"a.bmp", "b.bmp", "c.bmp"})) << name;
    EXPECT_EQ(form->CurrentIndex, 0) << name;
    EXPECT_EQ(form->StatusPanels[1]->text(), sizes.at(listed().value(0))) << name;
    EXPECT_TRUE(dialogs->messages.isEmpty()) << name;
  }
}

TEST_F(StartTargetTest, PlaylistIsOpenedAsOpenPlaylistDoes) {
  const QString list =
      home.write("Harbour.lst", "[PlaylistFolder]\r\nFolder=" + pictures.path().toUtf8() +
                                    "\r\n[PlayCount]\r\nCount=1\r\n"
                                    "[Playlist]\r\nc.bmp=1\r\nb.bmp=0\r\n");
  form->openStartTarget({Kind::Playlist, list.toStdString(), {}});
  expectNothingAsked();
  EXPECT_EQ(form->PlaylistFileName, list);
  EXPECT_EQ(listed(), (QStringList{"c.bmp", "b.bmp"}));
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_EQ(form->windowTitle(), "Lantavue [Harbour]");
  EXPECT_FALSE(form->PlaylistModified);
}

TEST_F(StartTargetTest, MissingFolderGivesTheFolderCommandsMessage) {
  form->openStartTarget({Kind::Folder, (pictures.path() + "/gone").toStdString(), {}});
  EXPECT_EQ(dialogs->messages, QStringList{"This folder does not contain any pictures."});
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_FALSE(form->btnNext->isEnabled());
}

TEST_F(StartTargetTest, LaterCommandsAskTheirDialogsAgain) {
  form->openStartTarget({Kind::Folder, pictures.path().toStdString(), {}});
  const QString other = home.mkdir("other");
  dialogs->folders.push_back(other);
  form->btnFolderClick();
  EXPECT_EQ(dialogs->folderTitles, QStringList{"Select folder"});
  EXPECT_EQ(form->PictureFolder, other);
}

} // namespace
} // namespace lantavue::test
