#include "core/files/colour_names.h"
#include "support/window_fixture.h"
#include "window/app/icons.h"
#include "window/form/display_panel.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

namespace lantavue::test {
namespace {

class ViewOptionsTest : public WindowTest {
protected:
  // The folder chosen through the folder browser: listed, and its first entry shown.
  void openPictures() {
    dialogs->folders.push_back(pictures.path());
    form->btnFolderClick();
  }
  QRect drawn() const { return form->Image1->pictureRect(); }
  bool iconIs(const QAction* item, int index) const {
    return item->icon().cacheKey() == form->imageList().icon(index).cacheKey();
  }
};

TEST_F(ViewOptionsTest, StretchEnlargesASmallPictureAtOnceAndBack) {
  pictures.write("small.bmp", solidBmp(4, 3, 0xFF0000));
  openPictures();
  const QSize area = form->Image1->size();
  ASSERT_GT(area.width(), 40);
  ASSERT_EQ(drawn(), QRect(QPoint((area.width() - 4) / 2, (area.height() - 3) / 2), QSize(4, 3)));
  EXPECT_TRUE(iconIs(form->mnuStretch, kStretchOffIcon));

  form->mnuStretch->trigger();
  EXPECT_TRUE(form->mnuStretch->isChecked());
  EXPECT_TRUE(iconIs(form->mnuStretch, kStretchOnIcon));
  const QRect enlarged = drawn();
  // Enlarged to fill the area one way, proportions kept, in the middle.
  EXPECT_TRUE(enlarged.width() == area.width() || enlarged.height() == area.height())
      << enlarged.width() << " x " << enlarged.height() << " in " << area.width() << " x "
      << area.height();
  EXPECT_LE(enlarged.width(), area.width());
  EXPECT_LE(enlarged.height(), area.height());
  EXPECT_NEAR(enlarged.width() * 3, enlarged.height() * 4, 4);
  EXPECT_NEAR(enlarged.center().x(), area.width() / 2, 1);
  EXPECT_NEAR(enlarged.center().y(), area.height() / 2, 1);

  form->mnuStretch->trigger();
  EXPECT_FALSE(form->mnuStretch->isChecked());
  EXPECT_TRUE(iconIs(form->mnuStretch, kStretchOffIcon));
  EXPECT_EQ(drawn().size(), QSize(4, 3));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(ViewOptionsTest, StretchLeavesAPictureLargerThanTheAreaAsItIs) {
  pictures.write("large.bmp", solidBmp(2000, 1000, 0x00FF00));
  openPictures();
  const QRect fitted = drawn();
  ASSERT_LT(fitted.width(), 2000);
  form->mnuStretch->trigger();
  EXPECT_EQ(drawn(), fitted);
}

TEST_F(ViewOptionsTest, StretchShowsTheCurrentEntryAgainAndReportsItMissing) {
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  pictures.write("b.bmp", solidBmp(6, 2, 0x0000FF));
  openPictures();
  ASSERT_EQ(form->ListBox1->count(), 2);
  form->CurrentIndex = 1;
  form->mnuStretch->trigger();
  EXPECT_EQ(form->Image1->bitmap().width(), 6) << "the current entry is shown again";
  EXPECT_EQ(form->ListBox1->itemIndex(), 1);

  // A picture gone since it was shown is reported, not passed over, whatever Ignore says.
  QFile::remove(pictures.file("b.bmp"));
  form->mnuStretch->trigger();
  EXPECT_TRUE(form->Panel6->isVisible());
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_TRUE(form->Image1->bitmap().isEmpty());

  form->mnuIgnore->trigger();
  form->mnuStretch->trigger();
  EXPECT_EQ(form->CurrentIndex, 1) << "not skipped to another entry";
  EXPECT_EQ(form->ListBox1->itemIndex(), 1);
}

TEST_F(ViewOptionsTest, StretchWithAnEmptyListShowsNothing) {
  form->mnuStretch->trigger();
  EXPECT_TRUE(form->mnuStretch->isChecked());
  EXPECT_TRUE(form->Image1->bitmap().isEmpty());
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(ViewOptionsTest, IgnoreChangesOnlyItsCheckAndIcon) {
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  openPictures();
  const QString status = form->StatusPanels[0]->text();
  EXPECT_TRUE(form->mnuIgnore->icon().isNull());
  // Nothing is loaded again: the picture stays even when its file has gone.
  QFile::remove(pictures.file("a.bmp"));

  form->mnuIgnore->trigger();
  EXPECT_TRUE(form->mnuIgnore->isChecked());
  EXPECT_TRUE(iconIs(form->mnuIgnore, kIgnoreOnIcon));
  EXPECT_EQ(form->Image1->bitmap().width(), 4);
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_EQ(form->StatusPanels[0]->text(), status);

  form->mnuIgnore->trigger();
  EXPECT_FALSE(form->mnuIgnore->isChecked());
  EXPECT_TRUE(form->mnuIgnore->icon().isNull());
  EXPECT_EQ(form->Image1->bitmap().width(), 4);
  EXPECT_FALSE(form->Panel6->isVisible());
}

QColor shownColour(std::uint32_t colour) {
  const Rgb rgb = colourToRgb(colour);
  return {rgb.r, rgb.g, rgb.b};
}

TEST_F(ViewOptionsTest, CancellingTheColourDialogChangesNothing) {
  ASSERT_EQ(form->BackgroundColour, clAppWorkSpace);
  const QColor before = form->Panel4->colour();
  dialogs->colours.push_back(std::nullopt);
  form->BackgroundColour1->trigger();
  // The system colour starts the dialog at the colour the panel shows for it.
  ASSERT_EQ(dialogs->colourStarts.size(), 1u);
  EXPECT_EQ(dialogs->colourStarts[0], before);
  EXPECT_EQ(dialogs->colourStarts[0], shownColour(clAppWorkSpace));
  EXPECT_EQ(form->BackgroundColour, clAppWorkSpace);
  EXPECT_EQ(form->Panel4->colour(), before);
}

TEST_F(ViewOptionsTest, AConfirmedColourIsPlainAndPaintsThePanelAtOnce) {
  form->BackgroundColour = 0xFF00000F; // the button face, a system colour
  dialogs->colours.push_back(QColor(0x12, 0x34, 0x56));
  form->BackgroundColour1->trigger();
  EXPECT_EQ(dialogs->colourStarts.at(0), shownColour(0xFF00000F));
  EXPECT_EQ(form->BackgroundColour, 0x00563412u);
  EXPECT_EQ(form->Panel4->colour(), QColor(0x12, 0x34, 0x56));

  // A colour equal to a system colour's is still stored as a plain one; a plain colour starts
  // the dialog as it is.
  dialogs->colours.push_back(shownColour(clAppWorkSpace));
  form->BackgroundColour1->trigger();
  EXPECT_EQ(dialogs->colourStarts.at(1), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(form->BackgroundColour, rgbToColour(colourToRgb(clAppWorkSpace)));
  EXPECT_EQ(form->BackgroundColour >> 24, 0u);
}

// Records the size at which the picture area was last painted.
class PaintProbe : public QObject {
public:
  QSize painted;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted = static_cast<QWidget*>(watched)->size();
    return false;
  }
};

TEST_F(ViewOptionsTest, DraggingTheSplitterRepaintsThePictureAtEachStep) {
  pictures.write("small.bmp", solidBmp(40, 30, 0x808080));
  openPictures();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  PaintProbe probe;
  form->Image1->installEventFilter(&probe);
  // Runs after the window's own handler of each step.
  std::vector<bool> paintedAtStep;
  QObject::connect(form->Splitter1, &QSplitter::splitterMoved, form.get(), [&] {
    paintedAtStep.push_back(probe.painted == form->Image1->size() &&
                            form->Image1->geometry() == form->Panel4->contentsRect());
  });

  QWidget* handle = form->Splitter1->handle(1);
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  for (int dx : {-30, -60, -90}) {
    QTest::mouseMove(handle, grip + QPoint(dx, 0));
  }
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-90, 0));

  ASSERT_FALSE(paintedAtStep.empty());
  for (std::size_t i = 0; i < paintedAtStep.size(); ++i)
    EXPECT_TRUE(paintedAtStep[i]) << "step " << i;
  EXPECT_LT(form->Panel2->width(), 178 - 60);
}

} // namespace
} // namespace lantavue::test
