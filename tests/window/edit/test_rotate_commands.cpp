// The rotate buttons, Reverse Rotation and Undo Rotation in the window.
#include "core/show/rotation.h"
#include "edit_window.h"
#include "support/test_bitmaps.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

namespace lantavue::test {
namespace {

class RotateCommandsTest : public EditWindowTest {
protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    pictures.write(QStringLiteral("pier.bmp"), bmpBytes(stored));
    pictures.write(QStringLiteral("harbour.bmp"), bmpBytes(distinctPicture(2, 2)));
    form->btnRotate->setEnabled(true);
    form->btnRotateRev->setEnabled(true);
  }
  // The visible rotate button, as the user sees it.
  QToolButton* rotateButton() const {
    return form->mnuReverse->isChecked() ? form->btnRotateRev : form->btnRotate;
  }

  const Bitmap stored = distinctPicture(3, 2);
};

TEST_F(RotateCommandsTest, FourClockwiseTurnsCycleTheMarkerAndGiveThePictureBack) {
  for (const bool mark : {true, false}) {
    setList({{"harbour.bmp", true}, {"pier.bmp", mark}});
    show(1);
    form->PlaylistModified = false;
    const QByteArray onDisk = fileBytes(pictures.file("pier.bmp"));
    Bitmap expected = stored;
    for (const char* marker : {"~pier.bmp", "+pier.bmp", "%pier.bmp", "pier.bmp"}) {
      rotateButton()->click();
      expected = rotateQuarterClockwise(expected);
      EXPECT_EQ(entry(1), marker);
      EXPECT_EQ(checked(1), mark) << marker;
      EXPECT_EQ(selected(), 1) << marker;
      EXPECT_TRUE(form->PlaylistModified) << marker;
      expectSameColours(shown(), expected);
    }
    expectSameColours(shown(), stored);
    EXPECT_EQ(entry(0), "harbour.bmp") << "other entries are left alone";
    EXPECT_EQ(fileBytes(pictures.file("pier.bmp")), onDisk) << "the file is never rewritten";
  }
}

TEST_F(RotateCommandsTest, ReverseRotationTurnsAnticlockwiseWithTheOtherButton) {
  setList({{"pier.bmp"}});
  show(0);
  rotateButton()->click();
  EXPECT_EQ(entry(0), "~pier.bmp");

  form->PlaylistModified = false;
  form->mnuReverse->trigger();
  EXPECT_TRUE(form->mnuReverse->isChecked());
  EXPECT_TRUE(form->btnRotateRev->isVisibleTo(form.get()));
  EXPECT_FALSE(form->btnRotate->isVisibleTo(form.get()));
  EXPECT_EQ(entry(0), "~pier.bmp") << "switching the direction moves no marker";
  EXPECT_FALSE(form->PlaylistModified);

  // Clockwise once, then anticlockwise once: unmarked and as stored.
  rotateButton()->click();
  EXPECT_EQ(entry(0), "pier.bmp");
  expectSameColours(shown(), stored);
  rotateButton()->click();
  EXPECT_EQ(entry(0), "%pier.bmp");
  expectSameColours(shown(), rotateQuarterAnticlockwise(stored));

  form->mnuReverse->trigger();
  EXPECT_FALSE(form->mnuReverse->isChecked());
  EXPECT_TRUE(form->btnRotate->isVisibleTo(form.get()));
  EXPECT_FALSE(form->btnRotateRev->isVisibleTo(form.get()));
}

// The direction is Reverse Rotation's alone, whichever button is clicked.
TEST_F(RotateCommandsTest, EitherButtonTurnsTheWayReverseRotationSays) {
  setList({{"pier.bmp"}});
  show(0);
  form->btnRotateRev->click();
  EXPECT_EQ(entry(0), "~pier.bmp");
  form->mnuReverse->setChecked(true);
  form->btnRotate->click();
  EXPECT_EQ(entry(0), "pier.bmp");
}

TEST_F(RotateCommandsTest, MarkedEntryTurnsOnFromItsTurnedPicture) {
  setList({{"~pier.bmp"}, {"+pier.bmp"}});
  show(0);
  rotateButton()->click();
  EXPECT_EQ(entry(0), "+pier.bmp");
  expectSameColours(shown(), rotateHalf(stored));
  // Anticlockwise from the half turn: the marker "~".
  show(1);
  form->mnuReverse->setChecked(true);
  rotateButton()->click();
  EXPECT_EQ(entry(1), "~pier.bmp");
  expectSameColours(shown(), rotateQuarterClockwise(stored));
}

TEST_F(RotateCommandsTest, EmptyPictureAreaStillMovesTheMarker) {
  setList({{"gone.bmp"}});
  show(0);
  ASSERT_TRUE(shown().isEmpty());
  rotateButton()->click();
  EXPECT_EQ(entry(0), "~gone.bmp");
  EXPECT_TRUE(form->PlaylistModified);
  EXPECT_TRUE(shown().isEmpty());
}

TEST_F(RotateCommandsTest, WithoutASelectedEntryOnlyThePictureTurns) {
  setList({{"pier.bmp", false}});
  form->Image1->setBitmap(stored);
  ASSERT_EQ(selected(), -1);
  rotateButton()->click();
  expectSameColours(shown(), rotateQuarterClockwise(stored));
  EXPECT_EQ(entry(0), "pier.bmp");
  EXPECT_FALSE(checked(0));
  EXPECT_EQ(selected(), -1);
}

TEST_F(RotateCommandsTest, UndoShowsTheSelectedEntryAsStored) {
  for (const bool modified : {false, true}) {
    setList({{"+pier.bmp", false}, {"harbour.bmp"}});
    show(0);
    expectSameColours(shown(), rotateHalf(stored));
    form->PlaylistModified = modified;
    form->mnuUndo->trigger();
    EXPECT_EQ(entry(0), "pier.bmp");
    EXPECT_FALSE(checked(0));
    EXPECT_EQ(selected(), 0);
    expectSameColours(shown(), stored);
    EXPECT_EQ(form->PlaylistModified, modified) << "Undo leaves the flag as it was";
  }

  setList({{"+pier.bmp"}, {"~+harbour.bmp"}, {"harbour.bmp"}});
  // Undo takes its own copy of the selection: the show's position stays, and the status bar
  // counts from it.
  show(1);
  form->ListBox1->setItemIndex(0);
  form->CurrentIndex = 2;
  form->mnuUndo->trigger();
  EXPECT_EQ(entry(0), "pier.bmp");
  EXPECT_EQ(entry(1), "~+harbour.bmp");
  EXPECT_EQ(form->CurrentIndex, 2);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(form->StatusPanels[2]->text(), "  3/3");
  expectSameColours(shown(), stored);

  // "~+": the tilde, then the plus.
  show(1);
  form->mnuUndo->trigger();
  EXPECT_EQ(entry(1), "harbour.bmp");
  expectSameColours(shown(), distinctPicture(2, 2));
}

} // namespace
} // namespace lantavue::test
