// Large and progressive JPEGs reach the screen before they are wholly decoded, and the window
// stays as consistent as with any picture.
#include "core/base/error.h"
#include "core/picture/codecs/picture_file.h"
#include "core/show/rotation.h"
#include "support/jpeg_encoder.h"
#include "support/manual_runner.h"
#include "support/window_fixture.h"
#include "window/form/load_ahead.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace lantavue::test {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;

std::vector<std::uint8_t> photo(JDIMENSION width, JDIMENSION height, int seed, bool progressive) {
  return encodeJpeg(width, height, 3,
                    [width, seed](JDIMENSION y, std::span<JSAMPLE> row) {
                      for (JDIMENSION x = 0; x < width; ++x) {
                        row[3 * x] = static_cast<JSAMPLE>((x + seed * 40) % 256);
                        row[3 * x + 1] = static_cast<JSAMPLE>((y * 2 + seed * 90) % 256);
                        row[3 * x + 2] = static_cast<JSAMPLE>((x ^ y) % 256);
                      }
                    },
                    {.quality = 85, .progressive = progressive, .fullChroma = true});
}

QByteArray bytesOf(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// What the picture area showed each time it was painted.
class PaintLog : public QObject {
public:
  struct Paint {
    bool interim;
    QString size;       // status bar panel 1 at that moment
    std::int32_t width; // of the shown bitmap
  };
  explicit PaintLog(TForm1& form) : form_(form) { form.Image1->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      paints.push_back({form_.Image1->showsInterim(), form_.StatusPanels[1]->text(),
                        form_.Image1->pending() ? -1 : form_.Image1->bitmap().width()});
    return false;
  }
  std::vector<Paint> paints;

private:
  TForm1& form_;
};

class ShownJpegTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Nothing is read ahead unless a test runs it: every picture is one a step finds
    // unprepared.
    auto manual = std::make_unique<ManualRunner>();
    runner = manual.get();
    form->loadAhead().setRunner(std::move(manual));
    form->resize(900, 700);
    QCoreApplication::processEvents();
  }
  void list(std::vector<PictureListModel::Entry> entries) {
    form->ListBox1->entries().setEntries(std::move(entries));
    form->PictureFolder = pictures.path();
  }
  void click(std::int32_t index) {
    form->CurrentIndex = index;
    form->ShowImage(form->CurrentIndex, QStringLiteral("ListBox1"));
  }
  ManualRunner* runner = nullptr;
  QString panel(int i) const { return form->StatusPanels[static_cast<std::size_t>(i)]->text(); }
  Bitmap decoded(const QString& name) const {
    return readPictureFile(pictures.file(name).toStdString(), PictureKind::Jpeg);
  }
};

TEST_F(ShownJpegTest, AProgressivePictureIsPaintedFromItsFirstScanThenWhole) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  pictures.write("wide.jpg", bytesOf(photo(640, 360, 1, true)));
  list({{"a.bmp", true}, {"wide.jpg", true}});
  click(0);
  PaintLog log(*form);
  form->btnNextClick();

  // First the first scan, drawn over the picture still shown, with nothing else changed yet.
  ASSERT_FALSE(log.paints.empty());
  EXPECT_TRUE(log.paints.front().interim);
  EXPECT_EQ(log.paints.front().size, "3 x 2");
  EXPECT_EQ(log.paints.front().width, 3) << "the first scan is a display copy only";
  // Then the whole picture, and the step's texts with it.
  EXPECT_FALSE(form->Image1->showsInterim());
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(decoded("wide.jpg")));
  EXPECT_EQ(panel(1), "640 x 360");
  EXPECT_EQ(panel(2), "  2/2");
  EXPECT_TRUE(form->PlaylistModified);
  form->Image1->repaint();
  EXPECT_FALSE(log.paints.back().interim);
}

TEST_F(ShownJpegTest, AProgressivePictureCutShortIsRefusedAfterItsFirstScan) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  const std::vector<std::uint8_t> whole = photo(320, 200, 2, true);
  pictures.write("cut.jpg", bytesOf(std::vector(whole.begin(), whole.end() - 400)));
  list({{"a.bmp", true}, {"cut.jpg", true}});
  click(0);
  const QImage before = form->Image1->grab().toImage();
  PaintLog log(*form);
  form->btnNextClick();
  ASSERT_FALSE(log.paints.empty());
  EXPECT_TRUE(log.paints.front().interim) << "its first scan was whole";
  EXPECT_TRUE(form->ListBox1->isMarkedBad(1));
  EXPECT_FALSE(form->Image1->showsInterim());
  EXPECT_EQ(form->Image1->bitmap().pixelColour(0, 0), kRed) << "the earlier picture stays";
  EXPECT_EQ(form->Image1->grab().toImage(), before) << "and is drawn as before";
  EXPECT_EQ(panel(1), "3 x 2");
  EXPECT_EQ(panel(2), "  1/2");
}

// A picture larger than the area is shown from a reduced decode at once; the whole one is read
// on the worker and is there before anything works on the shown bitmap.
TEST_F(ShownJpegTest, ALargePictureIsShownReducedAndTheWholeOneTakesItsPlace) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  pictures.write("big.jpg", bytesOf(photo(3000, 1800, 3, false)));
  pictures.write("turned.jpg", bytesOf(photo(2400, 1600, 4, false)));
  list({{"a.bmp", true}, {"big.jpg", true}, {"~turned.jpg", true}});
  click(0);
  form->btnNextClick();
  EXPECT_TRUE(form->Image1->pending());
  EXPECT_EQ(panel(1), "3000 x 1800") << "the stored size";
  EXPECT_EQ(panel(2), "  2/3");
  EXPECT_TRUE(form->PlaylistModified);
  const QRect fitted = form->Image1->pictureRect();
  EXPECT_NEAR(fitted.width() * 1800 / 3000, fitted.height(), 1) << "fitted as the stored picture";
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(decoded("big.jpg")));
  EXPECT_FALSE(form->Image1->pending());
  EXPECT_EQ(form->Image1->pictureRect(), fitted);

  // With a marker the whole picture is turned as it comes in, never the reduced one.
  form->btnNextClick();
  EXPECT_EQ(panel(1), "2400 x 1600") << "the stored size, before the turn";
  const QRect turned = form->Image1->pictureRect();
  EXPECT_GT(turned.height(), turned.width()) << "drawn turned at once";
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(rotateByDegrees(decoded("turned.jpg"), 90)));
  EXPECT_EQ(form->Image1->pictureRect(), turned);
}

// Shown reduced at leisure, a picture does not keep the next one from being read ahead.
TEST_F(ShownJpegTest, APictureShownReducedStillHasTheNextOneReadAhead) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  pictures.write("big.jpg", bytesOf(photo(3000, 1800, 9, false)));
  pictures.write("b.bmp", solidBmp(5, 2, kRed));
  list({{"a.bmp", true}, {"big.jpg", true}, {"b.bmp", true}});
  click(1);
  ASSERT_TRUE(form->Image1->pending());
  runner->runAll(); // b.bmp
  form->btnNextClick();
  EXPECT_EQ(form->loadAhead().picturesTaken(), 1);
  EXPECT_EQ(panel(1), "5 x 2");
}

TEST_F(ShownJpegTest, TheWholePictureComesInByItselfAndTurningWorksOnIt) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  pictures.write("big.jpg", bytesOf(photo(3000, 1800, 5, false)));
  list({{"a.bmp", true}, {"big.jpg", true}});
  click(0);
  form->btnNextClick();
  ASSERT_TRUE(form->Image1->pending());
  // The worker says when it is done; the window takes it at its next turn of the event loop.
  while (form->Image1->pending())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(form->Image1->bitmap().width(), 3000);

  click(0);
  form->btnNextClick();
  ASSERT_TRUE(form->Image1->pending());
  form->btnRotateClick();
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(rotateByDegrees(decoded("big.jpg"), 90)));
}

// A step that comes before the last picture took to read finds a progressive picture shown
// from its first scan at once, every text of the step written; the whole picture follows.
TEST_F(ShownJpegTest, AHurriedStepShowsAProgressivePictureFromItsFirstScan) {
  pictures.write("a.bmp", solidBmp(3, 2, kRed));
  pictures.write("p1.jpg", bytesOf(photo(2400, 1600, 6, true)));
  pictures.write("p2.jpg", bytesOf(photo(2200, 1500, 7, true)));
  const std::vector<std::uint8_t> whole = photo(2000, 1400, 8, true);
  pictures.write("cut.jpg", bytesOf(std::vector(whole.begin(), whole.end() - 4000)));
  list({{"a.bmp", true}, {"p1.jpg", true}, {"p2.jpg", true}, {"cut.jpg", true}});
  click(0);
  form->btnNextClick();
  ASSERT_FALSE(form->Image1->pending()) << "a step at leisure waits for the whole picture";
  form->btnNextClick();
  EXPECT_TRUE(form->Image1->pending());
  EXPECT_EQ(panel(1), "2200 x 1500");
  EXPECT_EQ(panel(2), "  3/4");
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(decoded("p2.jpg")));

  // Shown from its first scan, a file damaged past it is found out when the whole picture is
  // read: the picture goes and its row is painted red.
  click(0);
  form->btnNextClick();
  form->CurrentIndex = 2;
  form->btnNextClick();
  EXPECT_TRUE(form->Image1->pending());
  EXPECT_EQ(panel(1), "2000 x 1400");
  EXPECT_TRUE(form->Image1->bitmap().isEmpty());
  EXPECT_TRUE(form->ListBox1->isMarkedBad(3));
}

// Steps faster than whole pictures decode: every step does all it does, at once.
TEST_F(ShownJpegTest, QuickStepsEachShowTheirPictureAndTheLastOneStays) {
  std::vector<PictureListModel::Entry> entries;
  for (int i = 0; i < 6; ++i) {
    const QString name = QStringLiteral("p%1.jpg").arg(i);
    pictures.write(name, bytesOf(photo(2000 + 100 * i, 1200, i, false)));
    entries.push_back({name, true});
  }
  list(std::move(entries));
  click(0);
  for (int i = 1; i < 6; ++i) {
    form->btnNextClick();
    EXPECT_EQ(panel(1), QStringLiteral("%1 x 1200").arg(2000 + 100 * i));
    EXPECT_EQ(panel(2), QStringLiteral("  %1/6").arg(i + 1));
  }
  EXPECT_EQ(toRgb888(form->Image1->bitmap()), toRgb888(decoded("p5.jpg")));
}

} // namespace
} // namespace lantavue::test
