#include "support/window_fixture.h"
#include "window/form/display_panel.h"
#include "window/form/picture_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace lantavue::test {
namespace {

class NavigationTest : public WindowTest {
protected:
  // Five pictures p0..p4, all checked, shown from a folder scan.
  void scanFive() {
    for (int i = 0; i < 5; ++i)
      pictures.write(QStringLiteral("p%1.bmp").arg(i), solidBmp(i + 1, 1, 0x102030));
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
    form->PlaylistModified = false;
  }
  int shownIndex() const { return form->ListBox1->itemIndex(); }
};

TEST_F(NavigationTest, NextAndPreviousWrapAndMarkThePlaylistChanged) {
  scanFive();
  form->CurrentIndex = 4;
  form->btnNextClick();
  EXPECT_EQ(shownIndex(), 0);
  EXPECT_TRUE(form->PlaylistModified);
  form->btnPreviousClick();
  EXPECT_EQ(shownIndex(), 4);
  // Check marks play no part in Next and Previous, whatever the show mode.
  form->ListBox1->entries().setAllChecked(false);
  form->btnNextClick();
  EXPECT_EQ(shownIndex(), 0);
}

TEST_F(NavigationTest, RewindForwardAndClicksMoveWithoutMarkingThePlaylistChanged) {
  scanFive();
  form->btnFFClick();
  EXPECT_EQ(form->CurrentIndex, 4);
  EXPECT_EQ(shownIndex(), 4);
  form->btnRewindClick();
  EXPECT_EQ(form->CurrentIndex, 0);

  const QRect row = form->ListBox1->visualRect(form->ListBox1->entries().index(2));
  QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_EQ(form->StatusPanels[1]->text(), "3 x 1");
  EXPECT_FALSE(form->PlaylistModified);
}

// Only the left button moves the selection; the release of any button shows the selected
// entry again, and the right one's also opens the list's menu.
struct ButtonCase {
  Qt::MouseButton button;
  bool menuOpens;
};

class OtherButtonTest : public NavigationTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(OtherButtonTest, LeavesTheSelectionAndShowsTheSelectedEntryAgain) {
  scanFive();
  form->CurrentIndex = 1;
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  form->CurrentIndex = 4; // as if a later step had moved on without the list
  const QRect row = form->ListBox1->visualRect(form->ListBox1->entries().index(3));
  QTest::mouseClick(form->ListBox1->viewport(), GetParam().button, {}, row.center());
  EXPECT_EQ(form->ListBox1->itemIndex(), 1) << "only the left button selects";
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_EQ(form->StatusPanels[1]->text(), "2 x 1");
  EXPECT_TRUE(form->ListBox1->isChecked(3));
  EXPECT_EQ(form->PopupMenu2->isVisible(), GetParam().menuOpens);
  if (GetParam().menuOpens)
    EXPECT_TRUE(form->CheckAll1->isEnabled());
  form->PopupMenu2->close();
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtonTest,
                         ::testing::Values(ButtonCase{Qt::RightButton, true},
                                           ButtonCase{Qt::MiddleButton, false}));

// The shown entry stays selected whatever clears a selection in an ordinary list.
TEST_F(NavigationTest, TheSelectionCannotBeCleared) {
  scanFive();
  PictureList* list = form->ListBox1;
  const QRect row = list->visualRect(list->entries().index(0));
  const std::function<void()> attempts[] = {
      [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
      },
      [&] { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); },
      [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, row.height() * 9)); },
  };
  for (std::size_t i = 0; i < std::size(attempts); ++i) {
    attempts[i]();
    EXPECT_EQ(list->itemIndex(), 0) << "attempt " << i;
    EXPECT_EQ(form->CurrentIndex, 0) << "attempt " << i;
  }
  form->btnNextClick();
  EXPECT_EQ(list->itemIndex(), 1);
}

// The Menu key reaches the list as a keyboard context-menu event (the platform makes it);
// Shift+F10 as a key. Either opens the list's menu below the selected row.
TEST_F(NavigationTest, TheListMenuOpensFromTheKeyboard) {
  scanFive();
  form->CurrentIndex = 2;
  form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  PictureList* list = form->ListBox1;
  const QRect row = list->visualRect(list->entries().index(2));
  const std::function<void()> keys[] = {
      [&] {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  list->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list, &menuKey);
      },
      [&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); },
  };
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    keys[i]();
    EXPECT_TRUE(form->PopupMenu2->isVisible()) << "key " << i;
    EXPECT_EQ(form->PopupMenu2->pos(), list->viewport()->mapToGlobal(row.bottomLeft()))
        << "key " << i;
    EXPECT_TRUE(form->SaveImageAs2->isEnabled()) << "key " << i;
    form->PopupMenu2->close();
  }
  // F10 alone is not the menu's key.
  QTest::keyClick(list, Qt::Key_F10);
  EXPECT_FALSE(form->PopupMenu2->isVisible());
}

TEST_F(NavigationTest, ClickingACheckBoxTogglesItsMarkAndShowsTheEntry) {
  scanFive();
  const QModelIndex third = form->ListBox1->entries().index(2);
  QStyleOptionViewItem option;
  option.initFrom(form->ListBox1);
  option.rect = form->ListBox1->visualRect(third);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = form->ListBox1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                            &option, form->ListBox1);
  QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_FALSE(form->ListBox1->isChecked(2));
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_FALSE(form->PlaylistModified) << "check marks are not a change of the playlist";
}

TEST_F(NavigationTest, ArrowKeysReleasedInTheListStepFromTheShownEntry) {
  scanFive();
  form->ListBox1->setFocus();
  QTest::keyClick(form->ListBox1, Qt::Key_Down);
  EXPECT_EQ(form->CurrentIndex, 1);
  EXPECT_EQ(shownIndex(), 1);
  EXPECT_TRUE(form->PlaylistModified);
  QTest::keyClick(form->ListBox1, Qt::Key_Up);
  EXPECT_EQ(form->CurrentIndex, 0);
  // Other keys move the list's selection but show nothing; the next step counts
  // from the shown entry.
  QTest::keyClick(form->ListBox1, Qt::Key_End);
  EXPECT_EQ(form->CurrentIndex, 0);
  form->btnNextClick();
  EXPECT_EQ(form->CurrentIndex, 1);
}

TEST_F(NavigationTest, EmptyListStepsOnlyMoveThePosition) {
  form->btnFFClick();
  EXPECT_EQ(form->CurrentIndex, -1);
  form->btnPreviousClick();
  EXPECT_EQ(form->CurrentIndex, -1);
  form->btnNextClick();
  EXPECT_EQ(form->CurrentIndex, 0);
  form->btnRunClick();
  EXPECT_EQ(form->btnRun->text(), "Pause");
  form->Timer1Timer();
  EXPECT_EQ(form->CurrentIndex, 0);
  EXPECT_FALSE(form->PlaylistModified);
}

TEST_F(NavigationTest, RunStepsAtOnceThenStartsTheTimerAndPauseStopsIt) {
  scanFive();
  form->spInterval->setValue(7);
  form->btnRunClick();
  EXPECT_EQ(shownIndex(), 1);
  EXPECT_EQ(form->btnRun->text(), "Pause");
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(form->Timer1->interval(), 7000);
  EXPECT_FALSE(form->btnRotate->isEnabled());
  EXPECT_FALSE(form->btnRotateRev->isEnabled());
  EXPECT_FALSE(form->PlaylistModified);

  form->btnRunClick();
  EXPECT_EQ(form->btnRun->text(), "Run");
  EXPECT_FALSE(form->Timer1->isActive());
  EXPECT_TRUE(form->btnRotate->isEnabled());
  EXPECT_TRUE(form->btnRotateRev->isEnabled());
}

TEST_F(NavigationTest, TimerTicksFollowTheShowModeAndCheckMarks) {
  scanFive();
  for (int i = 0; i < 5; ++i)
    form->ListBox1->setChecked(i, i == 1 || i == 3);
  form->CurrentIndex = 3;
  form->btnRunClick();
  EXPECT_EQ(form->CurrentIndex, 1);
  QMetaObject::invokeMethod(form->Timer1, "timeout");
  EXPECT_EQ(form->CurrentIndex, 3);
  QMetaObject::invokeMethod(form->Timer1, "timeout");
  EXPECT_EQ(form->CurrentIndex, 1);

  form->rbAll->setChecked(true);
  QMetaObject::invokeMethod(form->Timer1, "timeout");
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_FALSE(form->PlaylistModified);
}

TEST_F(NavigationTest, SteppingDuringAShowRestartsTheCountdown) {
  scanFive();
  form->spInterval->setValue(100);
  form->btnRunClick();
  // Stopped by hand, the timer shows whether the step started a fresh countdown.
  form->Timer1->stop();
  form->btnNextClick();
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_GT(form->Timer1->remainingTime(), 99000);

  // A new interval takes effect at once and restarts the countdown.
  form->spInterval->setValue(2);
  EXPECT_EQ(form->Timer1->interval(), 2000);
  EXPECT_GT(form->Timer1->remainingTime(), 1900);
}

TEST_F(NavigationTest, AnIntervalBoxLeftWithoutANumberCountsAsOneSecond) {
  scanFive();
  form->spInterval->setValue(9);
  form->btnRunClick();
  QLineEdit* typed = form->spInterval->findChild<QLineEdit*>();
  ASSERT_NE(typed, nullptr);
  typed->selectAll();
  QTest::keyClick(typed, Qt::Key_Backspace);
  ASSERT_TRUE(form->spInterval->cleanText().isEmpty());
  EXPECT_EQ(form->spInterval->value(), 9) << "Qt keeps the last number";
  EXPECT_EQ(form->Timer1->interval(), 1000);
  EXPECT_TRUE(form->Timer1->isActive());
  QTest::keyClick(typed, Qt::Key_Minus);
  EXPECT_EQ(form->Timer1->interval(), 1000) << "a lone sign is no number";
  QTest::keyClick(typed, Qt::Key_Backspace);
  QTest::keyClicks(typed, QStringLiteral("9"));
  EXPECT_EQ(form->Timer1->interval(), 9000) << "the number is back, though Qt's value never left";
  typed->selectAll();
  QTest::keyClick(typed, Qt::Key_Backspace);
  QTest::keyClicks(typed, QStringLiteral("12"));
  EXPECT_EQ(form->Timer1->interval(), 12000);
}

TEST_F(NavigationTest, IntervalPanelOpensAndClosesFromItsButtonAndTitleStrip) {
  EXPECT_FALSE(form->Panel5->isVisible());
  QTest::mouseClick(form->btnInterval, Qt::LeftButton);
  EXPECT_TRUE(form->Panel5->isVisible());
  QTest::mouseClick(form->btnInterval, Qt::LeftButton);
  EXPECT_FALSE(form->Panel5->isVisible());
  form->btnIntervalClick();
  QTest::mouseClick(form->Image2, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_FALSE(form->Panel5->isVisible());
  EXPECT_EQ(form->spInterval->minimum(), 1);
  EXPECT_EQ(form->spInterval->maximum(), 216000);
}

TEST_F(NavigationTest, TheIntervalPanelKeepsItsPlaceAgainstTheBottomLeftCorner) {
  form->btnIntervalClick();
  const int left = form->Panel5->x();
  const int gap = form->Panel4->height() - form->Panel5->geometry().bottom();
  form->resize(form->width() + 120, form->height() + 90);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Panel5->x(), left);
  EXPECT_EQ(form->Panel4->height() - form->Panel5->geometry().bottom(), gap);
}

} // namespace
} // namespace lantavue::test
