#include "core/app/app_paths.h"
#include "support/window_fixture.h"
#include "window/app/application_name.h"
#include "window/app/error_guard.h"
#include "window/form/display_panel.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QAccessible>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace lantavue::test {
namespace {

using MainWindowTest = WindowTest;

// Captions of a menu's items in order, "-" for a separator.
QStringList captions(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions())
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

TEST_F(MainWindowTest, ButtonsAndPanelsSitWhereTheDesignPutsThem) {
  struct Case {
    const char* name;
    QWidget* widget;
    QRect geometry;
  };
  const Case cases[] = {
      {"btnFolder", form->btnFolder, {40, 8, 97, 25}},
      {"btnRewind", form->btnRewind, {208, 8, 27, 25}},
      {"btnPrevious", form->btnPrevious, {236, 8, 75, 25}},
      {"btnNext", form->btnNext, {312, 8, 75, 25}},
      {"btnFF", form->btnFF, {388, 8, 23, 25}},
      {"btnRotate", form->btnRotate, {432, 8, 29, 25}},
      {"btnRotateRev", form->btnRotateRev, {432, 8, 29, 25}},
      {"btnRun", form->btnRun, {480, 8, 75, 25}},
      {"btnInterval", form->btnInterval, {555, 8, 14, 25}},
      {"Panel6", form->Panel6, {28, 140, 425, 49}},
      {"RadioGroup1", form->RadioGroup1, {12, 20, 109, 57}},
      {"rbAll", form->rbAll, {20, 32, 61, 17}},
      {"rbPlaylist", form->rbPlaylist, {20, 52, 77, 17}},
      {"spInterval", form->spInterval, {12, 100, 77, 23}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.widget->geometry(), c.geometry) << c.name;
  EXPECT_EQ(form->Panel5->size(), QSize(129, 141));
  EXPECT_EQ(form->Panel3->height(), 42);
  EXPECT_EQ(form->StatusBar1->height(), 19);
  EXPECT_EQ(form->Panel2->width(), 178);
  EXPECT_EQ(form->Panel2->maximumWidth(), 180);
  EXPECT_EQ(form->Splitter1->handleWidth(), 8);
  EXPECT_EQ(form->StatusPanels[0]->width(), 500);
  EXPECT_EQ(form->StatusPanels[1]->width(), 100);
  EXPECT_EQ(form->StatusPanels[1]->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_EQ(form->centralWidget()->height() + form->StatusBar1->height(), 414);
  EXPECT_EQ(form->width(), 657);
}

TEST_F(MainWindowTest, StartsWithTheDesignsCaptionsHintsAndStates) {
  EXPECT_EQ(form->windowTitle(), "Lantavue");
  EXPECT_EQ(form->btnFolder->text(), "Picture Folder");
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_EQ(form->btnRun->toolTip(), "Run/pause");
  EXPECT_EQ(form->btnRewind->toolTip(), "Rewind to start");
  EXPECT_EQ(form->btnFF->toolTip(), "Forward to end");
  EXPECT_EQ(form->btnRotate->toolTip(), "Rotate Image");
  EXPECT_EQ(form->btnInterval->toolTip(), "Set interval between pictures");
  EXPECT_EQ(form->Label1->text(), "Interval (sec)");
  EXPECT_TRUE(form->btnFolder->isEnabled());
  EXPECT_TRUE(form->btnInterval->isEnabled());
  for (QWidget* b : {static_cast<QWidget*>(form->btnPrevious), static_cast<QWidget*>(form->btnNext),
                     static_cast<QWidget*>(form->btnRun), static_cast<QWidget*>(form->btnRewind),
                     static_cast<QWidget*>(form->btnFF), static_cast<QWidget*>(form->btnRotate),
                     static_cast<QWidget*>(form->btnRotateRev)})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form->rbPlaylist->isChecked());
  EXPECT_FALSE(form->rbAll->isChecked());
  EXPECT_FALSE(form->Panel5->isVisible());
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_FALSE(form->Timer1->isActive());
  for (const QIcon& icon : {form->btnFolder->icon(), form->btnRewind->icon(), form->btnFF->icon(),
                            form->btnRotate->icon(), form->btnRotateRev->icon(),
                            form->btnRun->icon(), form->btnInterval->icon()})
    EXPECT_FALSE(icon.isNull());
}

TEST_F(MainWindowTest, ScreenReadersReadEveryControlByItsCaptionOrHint) {
  struct Case {
    const char* control;
    QWidget* widget;
    const char* name;
    const char* description; // the hint, read after the name
  };
  const Case cases[] = {
      {"btnFolder", form->btnFolder, "Picture Folder", ""},
      {"btnRewind", form->btnRewind, "Rewind to start", "Rewind to start"},
      {"btnPrevious", form->btnPrevious, "Previous", ""},
      {"btnNext", form->btnNext, "Next", ""},
      {"btnFF", form->btnFF, "Forward to end", "Forward to end"},
      {"btnRotate", form->btnRotate, "Rotate Image", "Rotate Image"},
      {"btnRotateRev", form->btnRotateRev, "Rotate Image", "Rotate Image"},
      {"btnRun", form->btnRun, "Run", "Run/pause"},
      {"btnInterval", form->btnInterval, "Set interval between pictures",
       "Set interval between pictures"},
      {"Image2", form->Image2, "Close", ""},
      {"spInterval", form->spInterval, "Interval (sec)", ""},
      {"Image1", form->Image1, "Picture", ""},
  };
  for (const Case& c : cases) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name) << c.control;
    EXPECT_EQ(control->text(QAccessible::Description).toStdString(), c.description) << c.control;
  }
  // The run button's name follows its caption through a show.
  form->btnRun->setText(QStringLiteral("Pause"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->btnRun)->text(QAccessible::Name), "Pause");
}

TEST_F(MainWindowTest, MenusHoldEveryItemInOrderWithTheirIcons) {
  EXPECT_EQ(captions(form->File1), (QStringList{"Open Picture Folder...",
                                                "Open Playlist...",
                                                "-",
                                                "Save Playlist",
                                                "Save Playlist As...",
                                                "Save Image As...",
                                                "-",
                                                "Rename Image...",
                                                "-",
                                                "Reverse Rotation",
                                                "Undo Rotation",
                                                "-",
                                                "Stretch Small Images",
                                                "Ignore Missing Pictures",
                                                "Background Colour...",
                                                "-",
                                                "Print...",
                                                "Printer Setup...",
                                                "-",
                                                "Exit"}));
  EXPECT_EQ(captions(form->View1), (QStringList{"Full Screen", "Exit Full Screen"}));
  EXPECT_EQ(captions(form->Help1), (QStringList{"Help", "-", "About..."}));
  EXPECT_EQ(captions(form->PopupMenu1),
            (QStringList{"Select Picture Folder", "Open Playlist...", "-", "Save Image As...",
                         "Rename Image...", "-", "Add To Playlist", "Remove From Playlist", "-",
                         "Full Screen", "Exit Full Screen"}));
  EXPECT_EQ(captions(form->PopupMenu2),
            (QStringList{"Check All", "Uncheck All", "-", "Save Image As...", "Rename Image..."}));
  QStringList bar;
  for (const QAction* a : form->menuBar()->actions())
    bar << a->text();
  EXPECT_EQ(bar, (QStringList{"File", "View", "Help"}));

  for (const QAction* withIcon :
       {form->mnuOpen, form->OpenPlaylist1, form->SavePlaylist1, form->SaveImageAs,
        form->mnuStretch, form->Print, form->Help2, form->SelectPictureFolder1, form->OpenPlaylist2,
        form->SaveImageAs1, form->mnuAdd, form->mnuRemove})
    EXPECT_FALSE(withIcon->icon().isNull()) << withIcon->text().toStdString();
  for (const QAction* plain :
       {form->SavePlaylistAs, form->mnuIgnore, form->Exit1, form->CheckAll1, form->SaveImageAs2})
    EXPECT_TRUE(plain->icon().isNull()) << plain->text().toStdString();
  for (const QAction* option : {form->mnuReverse, form->mnuStretch, form->mnuIgnore})
    EXPECT_TRUE(option->isCheckable());
  // No item has a keyboard shortcut.
  for (const QMenu* menu :
       {form->File1, form->View1, form->Help1, form->PopupMenu1, form->PopupMenu2})
    for (const QAction* a : menu->actions())
      EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST_F(MainWindowTest, ExitAsksTheWindowToClose) {
  dialogs->answers.push_back(Answer::Cancel);
  form->PlaylistModified = true;
  form->Exit1->trigger();
  EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window open";
  EXPECT_EQ(dialogs->confirmations, QStringList{"Do you want to save the playlist?"});
  form->PlaylistModified = false;
  form->Exit1->trigger();
  EXPECT_FALSE(form->isVisible());
}

TEST(ErrorBox, AddsAFullStopAfterLettersAndDigitsOnly) {
  struct Case {
    const char *message, *shown;
  };
  for (const Case& c :
       {Case{"Not a valid drive ID", "Not a valid drive ID."},
        Case{"Unable to write to /x/y.ini", "Unable to write to /x/y.ini."},
        Case{"Count 12", "Count 12."}, Case{"Done.", "Done."}, Case{"Really?", "Really?."},
        Case{"'abc' is", "'abc' is."}, Case{"(quoted)", "(quoted)"}, Case{"", ""}})
    EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ProgramFiles, SettingsAndHelpSitBesideTheProgram) {
  EXPECT_EQ(besideProgram("/opt/lantavue/lantavue", ".ini"), "/opt/lantavue/lantavue.ini");
  EXPECT_EQ(besideProgram("/opt/viewer.bin", ".chm"), "/opt/viewer.chm");
  EXPECT_EQ(besideProgram("/opt/v1.2/viewer", ".ini"), "/opt/v1.2/viewer.ini");
  EXPECT_EQ(besideProgram("/opt/.hidden", ".ini"), "/opt/.hidden.ini");
}

TEST(ApplicationName, IsLantavueWithNoDisplayNameForTheWindowSystemToAppendToTitles) {
  nameApplication();
  EXPECT_EQ(QCoreApplication::applicationName(), "Lantavue");
  // Only a display name that was never set follows the application's name; a set one is
  // appended by the window system to every title that does not already end with it.
  QCoreApplication::setApplicationName(QStringLiteral("Other"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Other");
  nameApplication();
}

TEST(FileDialogs, FiltersTurnIntoQtsForm) {
  EXPECT_EQ(qtFilterOf("Lantavue Playlist Files (*.lst)|*.lst"), "Lantavue Playlist Files (*.lst)");
  EXPECT_EQ(qtFilterOf("GIF Files (*.gif)|*.gif|JPG Files (*.jpg)|*.jpg"),
            "GIF Files (*.gif);;JPG Files (*.jpg)");
}

} // namespace
} // namespace lantavue::test
