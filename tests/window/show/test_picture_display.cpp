#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "support/hostile_files.h"
#include "support/window_fixture.h"
#include "window/form/display_image.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace lantavue::test {
namespace {

class ShowImageTest : public WindowTest {
protected:
  // Puts entries straight into the list, all checked, with the picture folder set.
  void setList(const QStringList& names) {
    std::vector<PictureListModel::Entry> entries;
    for (const QString& n : names)
      entries.push_back({n, true});
    form->ListBox1->entries().setEntries(std::move(entries));
    form->PictureFolder = pictures.path();
  }
  void show(std::int32_t index, const QString& origin = QStringLiteral("ListBox1")) {
    form->CurrentIndex = index;
    form->ShowImage(form->CurrentIndex, origin);
  }
  QString panel(int i) const { return form->StatusPanels[static_cast<std::size_t>(i)]->text(); }
  const Bitmap& shown() const { return form->Image1->bitmap(); }
};

TEST_F(ShowImageTest, ShowsThePictureWithPathSizeAndPosition) {
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  pictures.write("b.bmp", solidBmp(6, 2, 0x00FF00));
  setList({"a.bmp", "b.bmp"});
  show(1);
  EXPECT_EQ(panel(0), pictures.file("b.bmp"));
  EXPECT_EQ(panel(1), "6 x 2");
  EXPECT_EQ(panel(2), "  2/2");
  EXPECT_EQ(shown().width(), 6);
  EXPECT_EQ(shown().pixelColour(0, 0), 0x00FF00u);
  EXPECT_EQ(form->ListBox1->itemIndex(), 1);
  EXPECT_FALSE(form->Panel6->isVisible());
}

TEST_F(ShowImageTest, FindsNamesWithoutRegardToCaseAndReadsByTheLoweredExtension) {
  pictures.write("Photo.BMP", solidBmp(2, 2, 0x0000FF));
  setList({"photo.bmp", "PHOTO.bmp"});
  show(0);
  EXPECT_EQ(panel(0), pictures.file("Photo.BMP"));
  EXPECT_EQ(panel(1), "2 x 2");
  show(1);
  EXPECT_EQ(panel(2), "  2/2");
}

TEST_F(ShowImageTest, MarkersTurnThePictureAfterLoading) {
  pictures.write("wide.bmp", solidBmp(3, 2, 0xFFFFFF));
  struct Case {
    QString entry;
    int width, height;
  };
  for (const Case& c : {Case{"~wide.bmp", 2, 3}, Case{"+wide.bmp", 3, 2}, Case{"%wide.bmp", 2, 3},
                        Case{"wide.bmp", 3, 2}}) {
    setList({c.entry});
    show(0);
    // The status bar gives the stored size; the shown bitmap is turned.
    EXPECT_EQ(panel(1), "3 x 2") << c.entry.toStdString();
    EXPECT_EQ(shown().width(), c.width) << c.entry.toStdString();
    EXPECT_EQ(shown().height(), c.height) << c.entry.toStdString();
    EXPECT_EQ(panel(0), pictures.file("wide.bmp"));
  }
  // Turns are exact: no black line takes the place of a row or column of the picture.
  for (const QString entry : {"~wide.bmp", "+wide.bmp", "%wide.bmp"}) {
    setList({entry});
    show(0);
    for (std::int32_t y = 0; y < shown().height(); ++y) {
      for (std::int32_t x = 0; x < shown().width(); ++x)
        EXPECT_EQ(shown().pixelColour(x, y), 0xFFFFFFu)
            << entry.toStdString() << " at " << x << ", " << y;
    }
  }
}

TEST_F(ShowImageTest, MissingPictureWithIgnoreOffShowsTheNoticeAndEmptiesTheArea) {
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  setList({"a.bmp", "Gone.JPG"});
  show(0);
  show(1, QStringLiteral("btnNext"));
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_TRUE(form->Panel6->isVisible());
  EXPECT_EQ(form->Label2->text(), "Unable to locate picture...\r\n" + pictures.file("gone.jpg"));
  EXPECT_EQ(panel(0), pictures.file("gone.jpg"));
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(panel(1), "4 x 3") << "the size of the last picture stays";
  EXPECT_EQ(form->CurrentIndex, 1);
  // The next call hides the notice again; selecting another row takes the red away.
  show(0);
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_FALSE(form->ListBox1->isMarkedBad(1));
}

TEST_F(ShowImageTest, MissingPictureWithIgnoreOnReachedByAClickKeepsThePicture) {
  form->mnuIgnore->setChecked(true);
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  setList({"a.bmp", "gone.bmp"});
  show(0);
  show(1);
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_FALSE(form->Panel6->isVisible());
  EXPECT_EQ(shown().width(), 4);
  EXPECT_EQ(form->CurrentIndex, 1);
}

TEST_F(ShowImageTest, StepsPassOverRunsOfMissingPicturesInTheirDirection) {
  form->mnuIgnore->setChecked(true);
  for (const char* name : {"p0.bmp", "p3.bmp", "p4.bmp"})
    pictures.write(name, solidBmp(2, 2, 0x808080));
  setList({"p0.bmp", "m1.bmp", "m2.bmp", "p3.bmp", "p4.bmp"});

  form->CurrentIndex = 0;
  form->btnNextClick();
  EXPECT_EQ(form->CurrentIndex, 3);
  EXPECT_EQ(form->ListBox1->itemIndex(), 3);
  EXPECT_TRUE(form->PlaylistModified);

  form->btnPreviousClick();
  EXPECT_EQ(form->CurrentIndex, 0);

  // The timer passes only over the entries the show mode allows.
  form->ListBox1->setChecked(3, false);
  form->CurrentIndex = 0;
  form->Timer1Timer();
  EXPECT_EQ(form->CurrentIndex, 4);
}

TEST_F(ShowImageTest, ASkipChainEndsAfterOnePassWhenNothingCanBeShown) {
  form->mnuIgnore->setChecked(true);
  QStringList names;
  for (int i = 0; i < 2000; ++i)
    names << QStringLiteral("missing%1.bmp").arg(i);
  setList(names);
  form->CurrentIndex = 10;
  form->btnNextClick();
  // Every entry was tried once; the area is empty and says why.
  EXPECT_TRUE(form->Panel6->isVisible());
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(form->CurrentIndex, 10);

  // Run Playlist with two checked entries, both missing: the chain stops after those two.
  for (int i = 0; i < names.size(); ++i)
    form->ListBox1->setChecked(i, i == 5 || i == 7);
  form->CurrentIndex = 5;
  form->Timer1Timer();
  EXPECT_EQ(form->CurrentIndex, 7) << "the chain began on 7 and tried 5 once";
  EXPECT_TRUE(form->Panel6->isVisible());
}

TEST_F(ShowImageTest, DamagedPicturesOnlyPaintTheRowRed) {
  form->mnuIgnore->setChecked(true);
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  pictures.write("bad.png", QByteArray("this is not a picture at all"));
  pictures.write("empty.gif", QByteArray());
  pictures.write("mislabelled.jpg", solidBmp(2, 2, 0));
  pictures.write("truncated.bmp", solidBmp(40, 40, 0).left(100));
  pictures.write("b.bmp", solidBmp(5, 5, 0x00FF00));
  setList({"a.bmp", "bad.png", "empty.gif", "mislabelled.jpg", "truncated.bmp", "b.bmp"});
  for (int i = 1; i <= 4; ++i) {
    show(0);
    form->CurrentIndex = i - 1;
    form->btnNextClick(); // never skipped: damaged is not missing
    EXPECT_EQ(form->CurrentIndex, i);
    EXPECT_TRUE(form->ListBox1->isMarkedBad(i)) << i;
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(shown().width(), 4) << "the earlier picture stays";
    EXPECT_EQ(panel(1), "4 x 3");
    EXPECT_EQ(panel(2), "  1/6");
  }
}

TEST_F(ShowImageTest, OtherExtensionsLoadNothingAndReportNothing) {
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  pictures.write("b.jpeg", QByteArray("whatever"));
  setList({"a.bmp", "b.jpeg"});
  show(0);
  show(1);
  EXPECT_EQ(panel(0), pictures.file("b.jpeg"));
  EXPECT_EQ(panel(1), "4 x 3");
  EXPECT_EQ(shown().width(), 4);
  EXPECT_FALSE(form->ListBox1->isMarkedBad(1));
}

TEST_F(ShowImageTest, EmptyListOrIndexOutsideOnlySetsStretchAndHidesTheNotice) {
  form->mnuStretch->setChecked(true);
  form->Panel6->show();
  show(0);
  EXPECT_TRUE(form->Image1->stretch());
  EXPECT_FALSE(form->Panel6->isVisible());
  pictures.write("a.bmp", solidBmp(4, 3, 0xFF0000));
  setList({"a.bmp"});
  show(-1);
  show(1);
  EXPECT_EQ(panel(0), "");
}

TEST_F(ShowImageTest, TheCountdownRestartsOnlyWhileAShowRuns) {
  pictures.write("a.bmp", solidBmp(2, 2, 0));
  setList({"a.bmp", "gone.bmp"});
  show(0);
  EXPECT_FALSE(form->Timer1->isActive());
  form->btnRun->setText(QStringLiteral("Pause"));
  form->spInterval->setValue(100);
  // A stopped timer shows whether ShowImage started a fresh countdown, without waiting.
  form->Timer1->stop();
  show(0);
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_GT(form->Timer1->remainingTime(), 99000);
  // A missing picture leaves the countdown alone: it does not start one.
  form->Timer1->stop();
  show(1);
  EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(ShowImageTest, TheSkipWorksOnTheIndexItIsGivenNotOnItsVariable) {
  form->mnuIgnore->setChecked(true);
  for (const char* name : {"p0.bmp", "p3.bmp"})
    pictures.write(name, solidBmp(2, 2, 0x808080));
  setList({"p0.bmp", "m1.bmp", "m2.bmp", "p3.bmp"});
  struct Case {
    const char* origin;
    std::int32_t from, reached;
  };
  for (const Case c : {Case{"btnNext", 1, 3}, Case{"btnPrevious", 2, 0}, Case{"Timer1", 1, 3}}) {
    form->CurrentIndex = c.from;
    std::int32_t copy = c.from;
    form->ShowImage(copy, QString::fromLatin1(c.origin));
    EXPECT_EQ(copy, c.from) << c.origin;
    EXPECT_EQ(form->CurrentIndex, c.reached) << c.origin;
    EXPECT_EQ(form->ListBox1->itemIndex(), c.reached) << c.origin;
    EXPECT_FALSE(form->Panel6->isVisible()) << c.origin;
  }
}

TEST_F(ShowImageTest, PaintingFitsThePictureByTheDrawingRule) {
  pictures.write("small.bmp", solidBmp(100, 50, 0x00FF00));
  setList({"small.bmp"});
  form->Image1->resize(400, 300);
  show(0);
  EXPECT_EQ(form->Image1->pictureRect(), QRect(150, 125, 100, 50));
  form->mnuStretch->setChecked(true);
  show(0);
  EXPECT_EQ(form->Image1->pictureRect(), QRect(0, 50, 400, 200));
  // The rule is worked out again when the area changes size.
  form->Image1->resize(200, 300);
  EXPECT_EQ(form->Image1->pictureRect(), QRect(0, 100, 200, 100));
  const QImage drawn = form->Image1->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(100, 150), QColor(0, 255, 0));
}

TEST_F(ShowImageTest, PicturesLargerThanTheScreenAreDrawnWhole) {
  // Left half red, right half green, wider than any screen the tests run on.
  Bitmap wide(6000, 100, PixelFormat::Bgr24);
  for (int y = 0; y < wide.height(); ++y)
    for (int x = 0; x < wide.width(); ++x) {
      std::uint8_t* p = wide.row(y) + 3 * x;
      p[0] = 0;
      p[1] = x < 3000 ? 0 : 255;
      p[2] = x < 3000 ? 255 : 0;
    }
  form->Image1->resize(400, 300);
  form->Image1->setBitmap(std::move(wide));
  EXPECT_EQ(form->Image1->pictureRect(), QRect(0, 147, 400, 6));
  const QImage drawn = form->Image1->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(20, 149), QColor(255, 0, 0));
  EXPECT_EQ(drawn.pixelColor(380, 149), QColor(0, 255, 0));
}

TEST(DisplayImage, KeepsSmallPicturesAndAveragesBlocksOfLargeOnes) {
  Bitmap indexed(3, 2, PixelFormat::Indexed4);
  indexed.palette() = {paletteColour(10, 20, 30), paletteColour(200, 100, 0)};
  indexed.row(0)[0] = 0x01;
  indexed.row(0)[1] = 0x00;
  indexed.row(1)[0] = 0x10;
  indexed.row(1)[1] = 0x10;
  const QImage same = toDisplayImage(indexed, QSize(100, 100));
  ASSERT_EQ(same.size(), QSize(3, 2));
  EXPECT_EQ(same.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(same.pixel(1, 0), qRgb(200, 100, 0));
  EXPECT_EQ(same.pixel(2, 1), qRgb(200, 100, 0));

  // Four pixels per display pixel: each 2 x 2 block averaged.
  Bitmap photo(4, 2, PixelFormat::Bgrx32);
  const std::uint8_t values[2][4] = {{0, 100, 10, 10}, {200, 100, 30, 50}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      std::fill_n(photo.row(y) + 4 * x, 4, values[y][x]);
  const QImage reduced = toDisplayImage(photo, QSize(2, 1));
  ASSERT_EQ(reduced.size(), QSize(2, 1));
  EXPECT_EQ(reduced.pixel(0, 0), qRgb(100, 100, 100));
  EXPECT_EQ(reduced.pixel(1, 0), qRgb(25, 25, 25));
}

// Sets one pixel to palette entry 1, or for 24-bit to that entry's colour.
void setPixel(Bitmap& b, std::int32_t x, std::int32_t y) {
  std::uint8_t* row = b.row(y);
  switch (b.format()) {
  case PixelFormat::Indexed1:
    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    break;
  case PixelFormat::Indexed4:
    row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? 0x01 : 0x10);
    break;
  case PixelFormat::Indexed8:
    row[x] = 1;
    break;
  default: {
    const PaletteColour c = b.palette()[1];
    row[3 * x] = static_cast<std::uint8_t>(c);
    row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
    row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16);
  }
  }
}

// A canvas that is all background (untouched zero pages) but for one pixel and one full row of
// another colour: each display pixel is the background, the full row's share or the pixel's
// share of its block, and nothing lands anywhere else. Small canvases catch the packed formats'
// partial last byte.
TEST(DisplayImage, HugeCanvasesRoundASmallPictureAverageToTheRightColours) {
  const PaletteColour background = paletteColour(40, 80, 120);
  const PaletteColour picture = paletteColour(240, 200, 160);
  const struct {
    PixelFormat format;
    std::int32_t side;
    QSize limit;
    std::int32_t x, y, fullRow;
  } cases[] = {
      {PixelFormat::Indexed8, 16384, QSize(1024, 1024), 5000, 9000, 12007},
      {PixelFormat::Indexed4, 16383, QSize(1000, 1000), 777, 16000, 40},
      {PixelFormat::Indexed1, 9001, QSize(600, 600), 8990, 4501, 8991},
      {PixelFormat::Bgr24, 5000, QSize(1000, 1000), 4999, 2, 4000},
      {PixelFormat::Indexed4, 7, QSize(100, 100), 6, 0, 2},
      {PixelFormat::Indexed1, 13, QSize(100, 100), 12, 1, 2},
  };
  for (const auto& c : cases) {
    Bitmap canvas = Bitmap::zeroed(c.side, c.side, c.format);
    canvas.palette() = {background, picture};
    const PaletteColour back = c.format == PixelFormat::Bgr24 ? 0 : background; // zero is black
    setPixel(canvas, c.x, c.y);
    for (std::int32_t x = 0; x < c.side; ++x)
      setPixel(canvas, x, c.fullRow);

    const QImage shown = toDisplayImage(canvas, c.limit);
    const int k = (c.side + c.limit.width() - 1) / c.limit.width();
    ASSERT_EQ(shown.size(), QSize(c.side / k, c.side / k)) << c.side;
    // The block's average when `count` of its k x k pixels are the picture's colour.
    const auto mix = [&](int count) {
      int channel[3];
      for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        channel[i] =
            (count * int(picture >> shift & 255) + (k * k - count) * int(back >> shift & 255)) /
            (k * k);
      }
      return qRgb(channel[0], channel[1], channel[2]);
    };
    for (int oy = 0; oy < shown.height(); ++oy) {
      const bool onFullRow = oy == c.fullRow / k;
      for (int ox = 0; ox < shown.width(); ++ox) {
        const bool onPixel = ox == c.x / k && oy == c.y / k;
        ASSERT_EQ(shown.pixel(ox, oy), mix((onFullRow ? k : 0) + (onPixel ? 1 : 0)))
            << "display pixel " << ox << ", " << oy << " of a " << canvas.bitsPerPixel()
            << "-bit canvas of side " << c.side;
      }
    }
  }
}

// The 35-byte GIF, read as the window reads it: a screen of white round a black pixel at its
// origin.
TEST(DisplayImage, TinyGifOnALargeScreenShowsItsBackgroundAndItsPixel) {
  const Bitmap canvas = decodePicture(tinyGifOnHugeScreen(4096, 1), PictureKind::Gif);
  const QImage shown = toDisplayImage(canvas, QSize(256, 256));
  ASSERT_EQ(shown.size(), QSize(256, 256));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(254, 254, 254)); // one black pixel in 16 x 16 white ones
  EXPECT_EQ(shown.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 1), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(255, 255), qRgb(255, 255, 255));
}

} // namespace
} // namespace lantavue::test
