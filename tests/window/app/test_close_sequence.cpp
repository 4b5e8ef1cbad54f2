// Start-up from the settings file and the close sequence of the main window.
#include "core/files/colour_names.h"
#include "core/playlist/playlist_file.h"
#include "support/window_fixture.h"
#include "window/form/display_panel.h"
#include "window/form/picture_list.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lantavue::test {
namespace {

// The Windows default scheme's application workspace.
const QColor kAppWorkSpaceGrey(0xAB, 0xAB, 0xAB);

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The section "Lantavue" with the given lines, CR LF line ends.
QByteArray settingsText(const QStringList& lines) {
  QByteArray text = "[Lantavue]\r\n";
  for (const QString& line : lines)
    text += line.toUtf8() + "\r\n";
  return text;
}

class CloseSequenceTest : public WindowTest {
protected:
  // Starts again, this time from a settings file holding these lines.
  void startWith(const QStringList& lines) {
    home.write("lantavue.ini", settingsText(lines));
    createWindow();
  }

  // A folder scan, which marks the playlist as changed.
  void scanPictures() {
    pictures.write("a.bmp", solidBmp(4, 3, 0x102030));
    pictures.write("b.bmp", solidBmp(5, 3, 0x302010));
    dialogs->folders.push_back(pictures.path());
    form->btnFolder->click();
    ASSERT_TRUE(form->PlaylistModified);
  }

  QByteArray settingsBytes() const { return fileBytes(settingsPath()); }
  bool settingsWritten() const { return settingsBytes().contains("\r\nSwap="); }
};

TEST_F(CloseSequenceTest, StartsWithDefaultsWithoutASettingsFile) {
  EXPECT_FALSE(QFile::exists(settingsPath()));
  EXPECT_EQ(form->spInterval->value(), 5);
  EXPECT_EQ(form->Timer1->interval(), 5000);
  EXPECT_EQ(form->BackgroundColour, clAppWorkSpace);
  EXPECT_EQ(form->Panel4->colour(), kAppWorkSpaceGrey);
  EXPECT_FALSE(form->mnuIgnore->isChecked());
  EXPECT_FALSE(form->mnuStretch->isChecked());
  EXPECT_FALSE(form->mnuReverse->isChecked());
  EXPECT_TRUE(form->btnRotate->isVisibleTo(form.get()));
  EXPECT_FALSE(form->btnRotateRev->isVisibleTo(form.get()));
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_TRUE(form->PictureFolder.isEmpty());
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_FALSE(form->PlaylistModified);
  EXPECT_TRUE(form->btnFolder->isEnabled());
  EXPECT_TRUE(form->btnInterval->isEnabled());
  for (QWidget* button : std::initializer_list<QWidget*>{form->btnPrevious, form->btnNext,
                                                         form->btnRun, form->btnRewind, form->btnFF,
                                                         form->btnRotate, form->btnRotateRev})
    EXPECT_FALSE(button->isEnabled()) << button->toolTip().toStdString();
  EXPECT_EQ(form->windowTitle(), "Lantavue");
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(CloseSequenceTest, RememberedFolderIsNotScanned) {
  pictures.write("a.bmp", solidBmp(2, 2, 0));
  startWith({"Folder=" + pictures.path(), "Count=3"});

  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_EQ(form->CurrentIndex, 3);
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_TRUE(dialogs->messages.isEmpty());
}

struct IntervalCase {
  const char* stored;
  int seconds;
};

class IntervalTest : public CloseSequenceTest,
                     public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, SetsTheBoxAndTheTimer) {
  startWith({QStringLiteral("Interval=") + GetParam().stored});
  EXPECT_EQ(form->spInterval->value(), GetParam().seconds);
  EXPECT_EQ(form->Timer1->interval(), GetParam().seconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(Values, IntervalTest,
                         ::testing::Values(IntervalCase{"0", 1}, IntervalCase{"999999", 216000},
                                           IntervalCase{"0x1E", 30}, IntervalCase{"$1E", 30},
                                           IntervalCase{"7", 7}, IntervalCase{"abc", 5}));

struct OptionsCase {
  const char* lines;
  bool ignore, stretch, swap;
};

class OptionsTest : public CloseSequenceTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsTest, ChecksTheOptionsAndPicksTheRotateButton) {
  startWith({GetParam().lines});
  EXPECT_EQ(form->mnuIgnore->isChecked(), GetParam().ignore);
  EXPECT_EQ(form->mnuStretch->isChecked(), GetParam().stretch);
  EXPECT_EQ(form->mnuReverse->isChecked(), GetParam().swap);
  EXPECT_EQ(form->btnRotate->isVisibleTo(form.get()), !GetParam().swap);
  EXPECT_EQ(form->btnRotateRev->isVisibleTo(form.get()), GetParam().swap);
}

INSTANTIATE_TEST_SUITE_P(Values, OptionsTest,
                         ::testing::Values(OptionsCase{"Ignore=yes", false, false, false},
                                           OptionsCase{"Ignore=1\r\nStretch=-1\r\nSwap=0x1", true,
                                                       true, true},
                                           OptionsCase{"Stretch=0\r\nSwap=2", false, false, true}));

TEST_F(CloseSequenceTest, ColourNameIsReadInAnyCase) {
  startWith({"Background=clred"});
  EXPECT_EQ(form->BackgroundColour, 0x000000FFu);
  EXPECT_EQ(form->Panel4->colour(), QColor(255, 0, 0));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

struct BadColourCase {
  const char* stored;
  bool swap, stretch;
  int interval;
};

class BadColourTest : public CloseSequenceTest,
                      public ::testing::WithParamInterface<BadColourCase> {};

TEST_P(BadColourTest, ReportsAndStartsWithTheDefaultColour) {
  const BadColourCase& c = GetParam();
  startWith({QStringLiteral("Interval=%1").arg(c.interval),
             QStringLiteral("Stretch=%1").arg(int{c.stretch}),
             QStringLiteral("Background=") + c.stored, QStringLiteral("Swap=%1").arg(int{c.swap})});

  EXPECT_EQ(
      dialogs->errors,
      QStringList{
          QStringLiteral("'%1' is not a valid integer value.").arg(QString::fromUtf8(c.stored))});
  EXPECT_EQ(form->BackgroundColour, clAppWorkSpace);
  EXPECT_EQ(form->Panel4->colour(), kAppWorkSpaceGrey);
  EXPECT_EQ(form->mnuReverse->isChecked(), c.swap);
  EXPECT_EQ(form->btnRotateRev->isVisibleTo(form.get()), c.swap);
  EXPECT_EQ(form->btnRotate->isVisibleTo(form.get()), !c.swap);
  EXPECT_EQ(form->mnuStretch->isChecked(), c.stretch);
  EXPECT_FALSE(form->mnuStretch->icon().isNull());
  EXPECT_EQ(form->spInterval->value(), c.interval);
  EXPECT_EQ(form->Timer1->interval(), c.interval * 1000);
}

INSTANTIATE_TEST_SUITE_P(Values, BadColourTest,
                         ::testing::Values(BadColourCase{"pink", true, true, 7},
                                           BadColourCase{"", false, false, 5},
                                           BadColourCase{"$1G", true, false, 5}));

TEST_F(CloseSequenceTest, UnchangedRunClosesWithoutAskingAndWritesTheDefaults) {
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(dialogs->confirmations.isEmpty());
  EXPECT_EQ(settingsBytes(), QByteArray("[Lantavue]\r\n"
                                        "Interval=5\r\n"
                                        "Folder=\r\n"
                                        "Count=0\r\n"
                                        "Ignore=0\r\n"
                                        "Stretch=0\r\n"
                                        "Background=clAppWorkSpace\r\n"
                                        "Swap=0\r\n"));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(CloseSequenceTest, WritesTheValuesChangedInTheWindow) {
  scanPictures();
  form->btnNext->click();
  form->spInterval->setValue(12);
  form->mnuStretch->setChecked(true);
  form->mnuIgnore->setChecked(true);
  form->mnuReverse->setChecked(true);
  form->BackgroundColour = 0x00400000;
  dialogs->answers.push_back(Answer::No);
  ASSERT_TRUE(form->close());

  EXPECT_EQ(settingsBytes(),
            settingsText({"Interval=12", "Folder=" + pictures.path(), "Count=1", "Ignore=1",
                          "Stretch=1", "Background=$00400000", "Swap=1"}));

  // The next run starts from them.
  createWindow();
  EXPECT_EQ(form->spInterval->value(), 12);
  EXPECT_EQ(form->PictureFolder, pictures.path());
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_TRUE(form->mnuIgnore->isChecked());
  EXPECT_TRUE(form->mnuStretch->isChecked());
  EXPECT_TRUE(form->mnuReverse->isChecked());
  EXPECT_EQ(form->BackgroundColour, 0x00400000u);
}

TEST_F(CloseSequenceTest, NamedColourIsWrittenByName) {
  form->BackgroundColour = 0x000000FF;
  ASSERT_TRUE(form->close());
  EXPECT_TRUE(settingsBytes().contains("\r\nBackground=clRed\r\n"));
}

struct AnswerCase {
  const char* what;
  Answer answer;
  bool settingsBefore;
  bool closes;
  bool playlistSaved;
};

class CloseAnswerTest : public CloseSequenceTest,
                        public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CloseAnswerTest, FollowsTheAnswer) {
  const AnswerCase& c = GetParam();
  if (c.settingsBefore)
    startWith({"Interval=9"});
  const QByteArray before = settingsBytes();
  scanPictures();
  const QString list = home.file("show.lst");
  form->PlaylistFileName = list;
  dialogs->answers.push_back(c.answer);

  EXPECT_EQ(form->close(), c.closes);
  EXPECT_EQ(dialogs->confirmations, QStringList{"Do you want to save the playlist?"});
  EXPECT_EQ(QFile::exists(list), c.playlistSaved);
  if (c.playlistSaved) {
    const PlaylistContents saved = ReadPlaylist(list.toStdString());
    EXPECT_EQ(saved.Folder, pictures.path().toStdString());
    EXPECT_EQ(saved.Entries.size(), 2u);
  }
  if (c.closes) {
    EXPECT_TRUE(settingsWritten());
  } else {
    EXPECT_EQ(QFile::exists(settingsPath()), c.settingsBefore);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(form->PlaylistModified);
  }
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseAnswerTest,
    ::testing::Values(AnswerCase{"CancelKeepsTheFile", Answer::Cancel, true, false, false},
                      AnswerCase{"CancelWithoutAFile", Answer::Cancel, false, false, false},
                      AnswerCase{"No", Answer::No, true, true, false},
                      AnswerCase{"Yes", Answer::Yes, true, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CloseSequenceTest, YesWithoutANameAndSaveAsCancelledStillCloses) {
  scanPictures();
  dialogs->answers.push_back(Answer::Yes);
  dialogs->saveFiles.push_back(std::nullopt);

  EXPECT_TRUE(form->close());
  EXPECT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_TRUE(settingsWritten());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

struct FailingPlaylistCase {
  const char* what;
  QString (*target)(const TempFolder& home);
};

class FailingPlaylistSaveTest : public CloseSequenceTest,
                                public ::testing::WithParamInterface<FailingPlaylistCase> {};

TEST_P(FailingPlaylistSaveTest, KeepsTheWindowOpenAndAsksAgain) {
  scanPictures();
  const QString list = GetParam().target(home);
  form->PlaylistFileName = list;
  dialogs->answers.push_back(Answer::Yes);

  EXPECT_FALSE(form->close());
  EXPECT_EQ(dialogs->errors, QStringList{"Unable to write to " + list + "."});
  EXPECT_FALSE(QFile::exists(settingsPath()));
  EXPECT_TRUE(form->PlaylistModified);

  dialogs->answers.push_back(Answer::No);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(dialogs->confirmations.size(), 2);
  EXPECT_TRUE(settingsWritten());
}

INSTANTIATE_TEST_SUITE_P(Targets, FailingPlaylistSaveTest,
                         ::testing::Values(FailingPlaylistCase{"MissingFolder",
                                                               [](const TempFolder& h) {
                                                                 return h.file("no/show.lst");
                                                               }},
                                           FailingPlaylistCase{"Directory",
                                                               [](const TempFolder& h) {
                                                                 return h.mkdir("show.lst");
                                                               }}),
                         [](const auto& info) { return std::string(info.param.what); });

// The fixture's settings file always sits in its temporary folder; these cases need
// the file elsewhere, so they build their own window.
struct UnwritableSettingsCase {
  const char* what;
  QString (*path)(const TempFolder& home);
  // Appended to the picture folder; a line break cannot stand in an INI value.
  const char* folderSuffix;
};

class UnwritableSettingsTest : public ::testing::TestWithParam<UnwritableSettingsCase> {};

TEST_P(UnwritableSettingsTest, ReportsAndStillCloses) {
  const TempFolder home;
  const QString path = GetParam().path(home);
  const QByteArray before = fileBytes(path);
  auto owned = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs& dialogs = *owned;
  TForm1 form(WindowFiles{path, home.file("lantavue.chm")}, std::move(owned));
  form.show();
  form.PictureFolder = home.path() + QString::fromUtf8(GetParam().folderSuffix);

  EXPECT_TRUE(form.close());
  EXPECT_EQ(dialogs.errors, QStringList{"Unable to write to " + path + "."});
  EXPECT_EQ(fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwritableSettingsTest,
    ::testing::Values(
        UnwritableSettingsCase{"MissingFolder",
                               [](const TempFolder& h) { return h.file("no/lantavue.ini"); }, ""},
        UnwritableSettingsCase{"Directory",
                               [](const TempFolder& h) { return h.mkdir("lantavue.ini"); }, ""},
        UnwritableSettingsCase{"ExistingFileKeptWhole",
                               [](const TempFolder& h) {
                                 return h.write("lantavue.ini", settingsText({"Interval=9"}));
                               },
                               "/line\nbreak"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CloseSequenceTest, QuestionSitsNearTheMiddleOfTheWindow) {
  form->move(120, 90);
  scanPictures();
  dialogs->answers.push_back(Answer::Cancel);
  ASSERT_FALSE(form->close());

  const QRect frame = form->frameGeometry();
  ASSERT_EQ(dialogs->confirmPositions.size(), 1u);
  EXPECT_EQ(dialogs->confirmPositions[0],
            QPoint(frame.left() + frame.width() / 2 - 150, frame.top() + frame.height() / 2 - 100));
  EXPECT_EQ(dialogs->confirmations, QStringList{"Do you want to save the playlist?"});
}

} // namespace
} // namespace lantavue::test
