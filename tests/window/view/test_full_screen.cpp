#include "support/window_fixture.h"

#include <QFrame>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

namespace lantavue::test {
namespace {

using FullScreenTest = WindowTest;

TEST_F(FullScreenTest, EnteringHidesTheStatusBarAndNarrowsTheList) {
  const QRect before = form->frameGeometry();
  form->Splitter1->setSizes({60, 500});
  form->FullScreen2->trigger();
  EXPECT_TRUE(form->isFullScreenMode());
  EXPECT_EQ(form->StatusBar1->height(), 0);
  EXPECT_EQ(form->Panel2->width(), 3);
  EXPECT_EQ(form->SavedWidth, before.width());
  EXPECT_EQ(form->SavedHeight, before.height());
  EXPECT_EQ(form->SavedLeft, before.left());
  EXPECT_EQ(form->SavedTop, before.top());

  form->ExitFullScreen2->trigger();
  EXPECT_FALSE(form->isFullScreenMode());
  EXPECT_EQ(form->StatusBar1->height(), 19);
  EXPECT_EQ(form->Panel2->width(), 178) << "the list comes back at its design width";
  EXPECT_EQ(form->Panel3->height(), 42);
}

TEST_F(FullScreenTest, EscapeLeavesFullScreenModeFromAnyControl) {
  QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(form->isFullScreenMode()) << "Escape does nothing in the normal window";
  form->FullScreen1->trigger();
  ASSERT_TRUE(form->isFullScreenMode());
  form->activateWindow();
  form->Panel2->setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(form->isFullScreenMode());
}

TEST_F(FullScreenTest, ThePictureMenuOffersTheOtherMode) {
  form->PopupMenu1Popup();
  EXPECT_TRUE(form->FullScreen1->isEnabled());
  EXPECT_FALSE(form->ExitFullScreen1->isEnabled());
  form->FullScreen1Click();
  form->PopupMenu1Popup();
  EXPECT_FALSE(form->FullScreen1->isEnabled());
  EXPECT_TRUE(form->ExitFullScreen1->isEnabled());
}

} // namespace
} // namespace lantavue::test
