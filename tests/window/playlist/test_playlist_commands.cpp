// The playlist commands in the window: opening, saving, the check-mark commands and
// the enabling of the two context menus.
#include "core/playlist/playlist_file.h"
#include "support/window_fixture.h"
#include "window/form/file_name_text.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace lantavue::test {
namespace {

// Four pictures of different widths, so the status bar tells which one is shown.
const QStringList kPictures = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A playlist file as the program writes it; a null count leaves the key out.
QByteArray playlistText(const QString& folder, const QString& count, const QStringList& entries) {
  QString text = QStringLiteral("[PlaylistFolder]\r\nFolder=") + folder + QStringLiteral("\r\n");
  if (!count.isNull())
    text += QStringLiteral("[PlayCount]\r\nCount=") + count + QStringLiteral("\r\n");
  text += QStringLiteral("[Playlist]\r\n");
  for (const QString& entry : entries)
    text += entry + QStringLiteral("\r\n");
  return text.toUtf8();
}

std::vector<QWidget*> stepButtons(const TForm1& form) {
  return {form.btnPrevious, form.btnNext,   form.btnRun,      form.btnRewind,
          form.btnFF,       form.btnRotate, form.btnRotateRev};
}

class PlaylistCommandsTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    for (int i = 0; i < kPictures.size(); ++i)
      pictures.write(kPictures[i], solidBmp(4 + i, 3, 0x336699));
  }

  // A playlist over the four pictures; `checks` gives each entry's mark.
  QString writeList(const QString& name, const QString& count, const QString& checks = "0000") {
    QStringList entries;
    for (int i = 0; i < kPictures.size(); ++i)
      entries << kPictures[i] + QLatin1Char('=') + checks[i];
    return home.write(name, playlistText(pictures.path(), count, entries));
  }

  void open(const QString& path) {
    dialogs->openFiles.push_back(path);
    form->OpenPlaylist1->trigger();
  }

  void scan(const QString& folder) {
    dialogs->folders.push_back(folder);
    form->btnFolder->click();
  }

  QStringList listTexts() const {
    QStringList texts;
    for (int i = 0; i < form->ListBox1->count(); ++i)
      texts << form->ListBox1->text(i);
    return texts;
  }

  QString listChecks() const {
    QString checks;
    for (int i = 0; i < form->ListBox1->count(); ++i)
      checks += form->ListBox1->isChecked(i) ? QLatin1Char('1') : QLatin1Char('0');
    return checks;
  }

  QString shownPath() const { return form->StatusPanels[0]->text(); }
};

TEST_F(PlaylistCommandsTest, CancelledOpenChangesNothing) {
  scan(pictures.path());
  form->btnNext->click();
  const QStringList texts = listTexts();
  dialogs->openFiles.push_back(std::nullopt);
  form->OpenPlaylist1->trigger();

  EXPECT_EQ(dialogs->openRequests.size(), 1u);
  EXPECT_TRUE(form->PlaylistFileName.isEmpty());
  EXPECT_EQ(listTexts(), texts);
  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_EQ(form->windowTitle(), "Lantavue");
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(PlaylistCommandsTest, OpeningAMissingFileEmptiesTheListQuietly) {
  scan(pictures.path());
  form->btnNext->click();
  const QString missing = home.file("nowhere.lst");
  open(missing);

  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_TRUE(form->PictureFolder.isEmpty());
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_EQ(form->PlaylistFileName, missing);
  EXPECT_EQ(form->windowTitle(), "Lantavue");
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// No file name is that long, but a hostile playlist may say anything: the entry is kept whole
// (it is written back as it came), and the window lays out only a name's length of it.
TEST_F(PlaylistCommandsTest, AnEntryOfAnyLengthOpensAndIsShownCut) {
  const QByteArray huge(16 * 1024 * 1024, 'n');
  const QString list = home.write(
      "huge.lst", "[PlaylistFolder]\r\nFolder=" + pictures.path().toUtf8() + "\r\n[Playlist]\r\n" +
                      huge + "=1\r\n" + kPictures[0].toUtf8() + "=1\r\n");
  open(list);
  ASSERT_EQ(form->ListBox1->count(), 2);
  EXPECT_EQ(form->ListBox1->text(0).size(), huge.size());
  EXPECT_LE(shownPath().size(), kShownNameLimit + 1);
  EXPECT_LE(form->Label2->text().size(), kShownNameLimit + 40);
  EXPECT_TRUE(form->ListBox1->isMarkedBad(0));
  EXPECT_FALSE(form->grab().isNull());
  form->btnNext->click();
  EXPECT_EQ(shownPath(), pictures.file(kPictures[0]));
}

struct CountCase {
  const char* count;
  int shown;
};

class OpenPositionTest : public PlaylistCommandsTest,
                         public ::testing::WithParamInterface<CountCase> {};

TEST_P(OpenPositionTest, ShowsTheEntryAtCountOrTheFirstBeyondTheEnd) {
  open(writeList("list.lst", GetParam().count));
  const int shown = GetParam().shown;

  EXPECT_EQ(form->CurrentIndex, shown);
  EXPECT_EQ(form->ListBox1->itemIndex(), shown);
  EXPECT_EQ(shownPath(), pictures.file(kPictures[shown]));
  EXPECT_EQ(form->StatusPanels[1]->text(), QStringLiteral("%1 x 3").arg(4 + shown));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, OpenPositionTest,
                         ::testing::Values(CountCase{"2", 2}, CountCase{"3", 3}, CountCase{"4", 0},
                                           CountCase{"99", 0}, CountCase{nullptr, 0}));

TEST_F(PlaylistCommandsTest, NegativeCountShowsNothing) {
  open(writeList("list.lst", "-2"));

  EXPECT_EQ(form->ListBox1->count(), kPictures.size());
  EXPECT_EQ(form->Image1->bitmap().width(), 0);
  EXPECT_TRUE(shownPath().isEmpty());
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(PlaylistCommandsTest, FolderThatVanishedDisablesStepsAndReportsThePicture) {
  scan(pictures.path());
  form->rbAll->setChecked(true);
  const QString gone = pictures.file("gone");
  open(home.write("holiday.lst", playlistText(gone, "0", {"a.bmp=1", "b.bmp=0"})));

  for (QWidget* button : stepButtons(*form))
    EXPECT_FALSE(button->isEnabled()) << button->toolTip().toStdString();
  EXPECT_TRUE(form->rbPlaylist->isChecked());
  EXPECT_EQ(form->windowTitle(), "Lantavue [holiday]");
  EXPECT_EQ(listTexts(), QStringList({"a.bmp", "b.bmp"}));
  EXPECT_TRUE(form->ListBox1->isMarkedBad(0));
  EXPECT_FALSE(form->ListBox1->isMarkedBad(1));
  EXPECT_TRUE(form->Panel6->isVisible());
  EXPECT_EQ(form->Label2->text(), "Unable to locate picture...\r\n" + gone + "/a.bmp");
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

// The root folder's mount point is "/" on every system, so the message is known.
TEST_F(PlaylistCommandsTest, FolderOnAVolumeNotReadyFillsTheListAndStops) {
  createWindow([](const std::string& path) { return path != "/"; });
  scan(pictures.path());
  form->rbAll->setChecked(true);
  const QString shown = shownPath();
  open(home.write("usb.lst", playlistText("/", "1", {"x.bmp=1", "y.bmp=0"})));

  EXPECT_EQ(listTexts(), QStringList({"x.bmp", "y.bmp"}));
  EXPECT_EQ(listChecks(), "10");
  EXPECT_EQ(form->PictureFolder, "/");
  EXPECT_EQ(dialogs->messages, QStringList{"Please insert a disk in drive / and try again."});
  for (QWidget* button : stepButtons(*form))
    EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
  EXPECT_TRUE(form->rbAll->isChecked());
  EXPECT_EQ(form->windowTitle(), "Lantavue");
  EXPECT_EQ(shownPath(), shown);
}

TEST_F(PlaylistCommandsTest, PlaylistOnAVolumeNotReadyIsNotRead) {
  const QString list = writeList("list.lst", "0");
  createWindow([list](const std::string& path) { return path != list.toStdString(); });
  scan(pictures.path());
  const QStringList texts = listTexts();
  open(list);

  EXPECT_EQ(dialogs->messages.size(), 1);
  EXPECT_TRUE(dialogs->messages.value(0).startsWith("Please insert a disk in drive "));
  EXPECT_TRUE(dialogs->messages.value(0).endsWith(" and try again."));
  EXPECT_EQ(listTexts(), texts);
  EXPECT_EQ(form->windowTitle(), "Lantavue");
}

// A playlist that could not be read must never be overwritten by the list on screen: the
// name and caption from before stay, whether a playlist was named then or not.
struct UnreadCase {
  const char* before; // the playlist opened first, or none
  const char* caption;
  bool closeInsteadOfSave;
};

class UnreadPlaylistTest : public PlaylistCommandsTest,
                           public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadPlaylistTest, KeepsTheNameAndCaptionSoNoSaveOverwritesIt) {
  const QString unread = writeList("unread.lst", "2", "1010");
  const QByteArray unreadBytes = fileBytes(unread);
  createWindow([unread](const std::string& path) { return path != unread.toStdString(); });
  QString before;
  QByteArray beforeBytes;
  if (*GetParam().before) {
    before = writeList(GetParam().before, "0");
    beforeBytes = fileBytes(before);
    open(before);
  }
  scan(pictures.path());
  open(unread);

  EXPECT_EQ(form->PlaylistFileName, before);
  EXPECT_EQ(form->windowTitle(), GetParam().caption);
  // No playlist named: the save asks for a name, and this one is cancelled.
  if (before.isEmpty())
    dialogs->saveFiles.push_back(std::nullopt);
  if (GetParam().closeInsteadOfSave) {
    dialogs->answers.push_back(Answer::Yes);
    form->close();
  } else {
    form->SavePlaylist1->trigger();
  }
  EXPECT_EQ(dialogs->saveRequests.size(), before.isEmpty() ? 1u : 0u);
  EXPECT_EQ(fileBytes(unread), unreadBytes);
  // The save went to the playlist named before, now holding the scanned list's check marks.
  if (!before.isEmpty())
    EXPECT_NE(fileBytes(before), beforeBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadPlaylistTest,
                         ::testing::Values(UnreadCase{"", "Lantavue", false},
                                           UnreadCase{"", "Lantavue", true},
                                           UnreadCase{"first.lst", "Lantavue [first]", false},
                                           UnreadCase{"first.lst", "Lantavue [first]", true}));

class OpenKeepsModifiedTest : public PlaylistCommandsTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(OpenKeepsModifiedTest, OpenLeavesTheModifiedFlagAsItWas) {
  scan(pictures.path());
  form->PlaylistModified = GetParam();
  open(writeList("list.lst", "1"));
  ASSERT_EQ(form->CurrentIndex, 1);
  EXPECT_EQ(form->PlaylistModified, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Flag, OpenKeepsModifiedTest, ::testing::Bool());

TEST_F(PlaylistCommandsTest, OpenDuringAShowLeavesItRunning) {
  scan(pictures.path());
  form->btnRun->click();
  ASSERT_EQ(form->btnRun->text(), "Pause");
  open(writeList("list.lst", "0", "1111"));

  EXPECT_EQ(form->btnRun->text(), "Pause");
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(shownPath(), pictures.file("a.bmp"));
}

struct CaptionCase {
  const char* file;
  const char* caption;
};

class CaptionTest : public PlaylistCommandsTest,
                    public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, CaptionNamesThePlaylistWithoutFolderOrExtension) {
  home.mkdir("lists");
  open(home.write(GetParam().file, playlistText(pictures.path(), "0", {"a.bmp=1"})));
  EXPECT_EQ(form->windowTitle(), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Names, CaptionTest,
                         ::testing::Values(CaptionCase{"Harbour.lst", "Lantavue [Harbour]"},
                                           CaptionCase{"lists/summer 2023.lst",
                                                       "Lantavue [summer 2023]"},
                                           CaptionCase{"trip.v2.lst", "Lantavue [trip.v2]"},
                                           CaptionCase{"plain", "Lantavue [plain]"}));

TEST_F(PlaylistCommandsTest, SaveWithoutANameAsksWithAnEmptyName) {
  scan(pictures.path());
  dialogs->saveFiles.push_back(std::nullopt);
  form->SavePlaylist1->trigger();

  ASSERT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_TRUE(dialogs->saveRequests[0].fileName.isEmpty());
  EXPECT_EQ(dialogs->saveRequests[0].defaultSuffix, "lst");
  EXPECT_TRUE(dialogs->saveRequests[0].filter.contains("*.lst"));
}

TEST_F(PlaylistCommandsTest, CancelledSaveAsChangesNothing) {
  const QString list = writeList("list.lst", "0", "1010");
  const QByteArray before = fileBytes(list);
  open(list);
  form->btnNext->click();
  dialogs->saveFiles.push_back(std::nullopt);
  form->SavePlaylistAs->trigger();

  ASSERT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_EQ(dialogs->saveRequests[0].fileName, list);
  EXPECT_EQ(form->PlaylistFileName, list);
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_EQ(fileBytes(list), before);
}

TEST_F(PlaylistCommandsTest, SaveAsKeepsTheCaptionAndLaterSavesGoToTheNewName) {
  const QString first = writeList("first.lst", "0", "1010");
  const QByteArray firstBytes = fileBytes(first);
  open(first);
  const QString second = home.file("second.lst");
  dialogs->saveFiles.push_back(second);
  form->SavePlaylistAs->trigger();

  EXPECT_EQ(form->windowTitle(), "Lantavue [first]");
  EXPECT_EQ(form->PlaylistFileName, second);
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_EQ(ReadPlaylist(second.toStdString()).Entries.size(), 4u);

  form->btnNext->click();
  form->SavePlaylist1->trigger();
  EXPECT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_EQ(ReadPlaylist(second.toStdString()).Position, 1);
  EXPECT_EQ(fileBytes(first), firstBytes);
}

TEST_F(PlaylistCommandsTest, SaveAfterAFolderScanWritesTheNewFolderIntoTheOpenedFile) {
  const QString list = writeList("list.lst", "2", "1111");
  open(list);
  TempFolder other;
  other.write("p.bmp", solidBmp(2, 2, 0xFF0000));
  other.write("q.bmp", solidBmp(2, 2, 0x00FF00));
  scan(other.path());
  form->UncheckAll1->trigger();
  form->SavePlaylist1->trigger();

  EXPECT_TRUE(dialogs->saveRequests.empty());
  EXPECT_EQ(form->windowTitle(), "Lantavue [list]");
  const PlaylistContents saved = ReadPlaylist(list.toStdString());
  EXPECT_EQ(saved.Folder, other.path().toStdString());
  EXPECT_EQ(saved.Position, 0);
  QStringList names;
  for (const PlaylistEntry& e : saved.Entries) {
    names << QString::fromUtf8(e.Name.data(), static_cast<qsizetype>(e.Name.size()));
    EXPECT_FALSE(e.Checked) << e.Name;
  }
  EXPECT_EQ(names, listTexts());
  names.sort();
  EXPECT_EQ(names, QStringList({"p.bmp", "q.bmp"}));
}

TEST_F(PlaylistCommandsTest, MarkersAndCheckMarksSurviveSaveAndOpen) {
  const QStringList names = {"~a.bmp", "+b.bmp", "%c d.bmp", "été.bmp"};
  pictures.write("c d.bmp", solidBmp(3, 3, 0));
  pictures.write("été.bmp", solidBmp(3, 3, 0));
  open(home.write("marked.lst", playlistText(pictures.path(), "1",
                                             {names[0] + "=1", names[1] + "=0", names[2] + "=1",
                                              names[3] + "=0"})));
  ASSERT_EQ(listTexts(), names);
  const QString copy = home.file("copy.lst");
  dialogs->saveFiles.push_back(copy);
  form->SavePlaylistAs->trigger();
  form->CheckAll1->trigger();
  open(copy);

  EXPECT_EQ(listTexts(), names);
  EXPECT_EQ(listChecks(), "1010");
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// The save fails before anything is replaced: a missing folder, a folder in the
// file's place, or a folder name that an INI value cannot hold.
struct FailedSaveCase {
  const char* what;
  QString (*target)(const TempFolder& home);
  const char* folderSuffix;
};

class FailedSaveTest : public PlaylistCommandsTest,
                       public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, ReportsAndKeepsTheFlagAndTheOldFile) {
  const QString target = GetParam().target(home);
  const QByteArray before = fileBytes(target);
  scan(pictures.path());
  form->PictureFolder += QString::fromUtf8(GetParam().folderSuffix);
  form->PlaylistFileName = target;
  form->SavePlaylist1->trigger();

  EXPECT_EQ(dialogs->errors, QStringList{"Unable to write to " + target + "."});
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_EQ(form->PlaylistFileName, target);
  EXPECT_EQ(fileBytes(target), before);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedSaveTest,
    ::testing::Values(FailedSaveCase{"MissingFolder",
                                     [](const TempFolder& h) { return h.file("no/list.lst"); }, ""},
                      FailedSaveCase{"Directory",
                                     [](const TempFolder& h) { return h.mkdir("list.lst"); }, ""},
                      FailedSaveCase{"ExistingFile",
                                     [](const TempFolder& h) {
                                       return h.write("list.lst",
                                                      playlistText("/old", "0", {"old.bmp=1"}));
                                     },
                                     "/line\nbreak"}),
    [](const auto& info) { return std::string(info.param.what); });

struct MarkCase {
  const char* what;
  QAction* TForm1::*command;
  const char* before;
  const char* after;
};

class CheckMarkTest : public PlaylistCommandsTest,
                      public ::testing::WithParamInterface<MarkCase> {};

// Add and Remove act on the shown entry, whichever entry is selected.
TEST_P(CheckMarkTest, MarksTheShownEntryOrAll) {
  open(writeList("list.lst", "1", GetParam().before));
  form->ListBox1->setItemIndex(3);
  ASSERT_EQ(form->CurrentIndex, 1);
  (form.get()->*GetParam().command)->trigger();
  EXPECT_EQ(listChecks(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Commands, CheckMarkTest,
                         ::testing::Values(MarkCase{"Add", &TForm1::mnuAdd, "0000", "0100"},
                                           MarkCase{"Remove", &TForm1::mnuRemove, "1111", "1011"},
                                           MarkCase{"CheckAll", &TForm1::CheckAll1, "0100", "1111"},
                                           MarkCase{"UncheckAll", &TForm1::UncheckAll1, "1011",
                                                    "0000"}),
                         [](const auto& info) { return std::string(info.param.what); });

class MarkLeavesModifiedTest
    : public PlaylistCommandsTest,
      public ::testing::WithParamInterface<std::tuple<QAction * TForm1::*, bool>> {};

TEST_P(MarkLeavesModifiedTest, CheckMarkCommandsLeaveTheModifiedFlag) {
  const auto [command, modified] = GetParam();
  open(writeList("list.lst", "0", "0101"));
  form->PlaylistModified = modified;
  (form.get()->*command)->trigger();
  EXPECT_EQ(form->PlaylistModified, modified);
}

INSTANTIATE_TEST_SUITE_P(Commands, MarkLeavesModifiedTest,
                         ::testing::Combine(::testing::Values(&TForm1::mnuAdd, &TForm1::mnuRemove,
                                                              &TForm1::CheckAll1,
                                                              &TForm1::UncheckAll1),
                                            ::testing::Bool()));

enum class MenuSetup { EmptyList, ShownUnchecked, ShownChecked, ShowRunning };

// Which items of the two context menus are enabled.
struct ItemsEnabled {
  bool mnuAdd, mnuRemove, SaveImageAs1, RenameImage1, FullScreen1, ExitFullScreen1, CheckAll1,
      UncheckAll1, SaveImageAs2, RenameImage2;
};

struct MenuCase {
  const char* what;
  MenuSetup setup;
  ItemsEnabled enabled;
};

// Each menu item beside its field in ItemsEnabled.
struct MenuItem {
  QAction* TForm1::*action;
  bool ItemsEnabled::*enabled;
};
constexpr MenuItem kMenuItems[] = {
    {&TForm1::mnuAdd, &ItemsEnabled::mnuAdd},
    {&TForm1::mnuRemove, &ItemsEnabled::mnuRemove},
    {&TForm1::SaveImageAs1, &ItemsEnabled::SaveImageAs1},
    {&TForm1::RenameImage1, &ItemsEnabled::RenameImage1},
    {&TForm1::FullScreen1, &ItemsEnabled::FullScreen1},
    {&TForm1::ExitFullScreen1, &ItemsEnabled::ExitFullScreen1},
    {&TForm1::CheckAll1, &ItemsEnabled::CheckAll1},
    {&TForm1::UncheckAll1, &ItemsEnabled::UncheckAll1},
    {&TForm1::SaveImageAs2, &ItemsEnabled::SaveImageAs2},
    {&TForm1::RenameImage2, &ItemsEnabled::RenameImage2},
};

class PopupMenuTest : public PlaylistCommandsTest,
                      public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PopupMenuTest, EnablesItemsForTheState) {
  const MenuSetup setup = GetParam().setup;
  if (setup != MenuSetup::EmptyList)
    open(writeList("list.lst", "0", setup == MenuSetup::ShownUnchecked ? "0111" : "1111"));
  if (setup == MenuSetup::ShowRunning)
    form->btnRun->click();
  const ItemsEnabled& wanted = GetParam().enabled;
  // Each item starts in the wrong state, so an item the handlers skip shows up.
  for (const MenuItem& item : kMenuItems)
    (form.get()->*item.action)->setEnabled(!(wanted.*item.enabled));
  form->PopupMenu1Popup();
  form->PopupMenu2Popup();
  for (const MenuItem& item : kMenuItems) {
    QAction* action = form.get()->*item.action;
    EXPECT_EQ(action->isEnabled(), wanted.*item.enabled) << action->text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(States, PopupMenuTest,
                         ::testing::Values(MenuCase{"EmptyList",
                                                    MenuSetup::EmptyList,
                                                    {.mnuAdd = false,
                                                     .mnuRemove = false,
                                                     .SaveImageAs1 = false,
                                                     .RenameImage1 = false,
                                                     .FullScreen1 = true,
                                                     .ExitFullScreen1 = false,
                                                     .CheckAll1 = false,
                                                     .UncheckAll1 = false,
                                                     .SaveImageAs2 = false,
                                                     .RenameImage2 = false}},
                                           MenuCase{"ShownUnchecked",
                                                    MenuSetup::ShownUnchecked,
                                                    {.mnuAdd = true,
                                                     .mnuRemove = false,
                                                     .SaveImageAs1 = true,
                                                     .RenameImage1 = true,
                                                     .FullScreen1 = true,
                                                     .ExitFullScreen1 = false,
                                                     .CheckAll1 = true,
                                                     .UncheckAll1 = true,
                                                     .SaveImageAs2 = true,
                                                     .RenameImage2 = true}},
                                           MenuCase{"ShownChecked",
                                                    MenuSetup::ShownChecked,
                                                    {.mnuAdd = false,
                                                     .mnuRemove = true,
                                                     .SaveImageAs1 = true,
                                                     .RenameImage1 = true,
                                                     .FullScreen1 = true,
                                                     .ExitFullScreen1 = false,
                                                     .CheckAll1 = true,
                                                     .UncheckAll1 = true,
                                                     .SaveImageAs2 = true,
                                                     .RenameImage2 = true}},
                                           MenuCase{"ShowRunning",
                                                    MenuSetup::ShowRunning,
                                                    {.mnuAdd = false,
                                                     .mnuRemove = false,
                                                     .SaveImageAs1 = false,
                                                     .RenameImage1 = false,
                                                     .FullScreen1 = true,
                                                     .ExitFullScreen1 = false,
                                                     .CheckAll1 = true,
                                                     .UncheckAll1 = true,
                                                     .SaveImageAs2 = false,
                                                     .RenameImage2 = false}}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace lantavue::test
