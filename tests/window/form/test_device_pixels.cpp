// The picture area on a screen of two device pixels to the point (ctest runs this file with
// QT_SCALE_FACTOR=2): pictures are fitted and drawn in device pixels.
#include "core/show/fit.h"
#include "support/test_bitmaps.h"
#include "support/window_fixture.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"

#include <QFrame>
#include <QSplitter>
#include <QTest>

#include <random>

namespace lantavue::test {
namespace {

class DevicePixelsTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(form->Image1->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  }
  PictureArea& area() { return *form->Image1; }
  // What the area shows, one pixel of the image per device pixel.
  QImage drawn() {
    QImage image = area().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), area().deviceSize());
    return image;
  }
  QRect expectedRect(const Bitmap& b) {
    const QSize device = area().deviceSize();
    const DrawRect r =
        drawingRect(b.width(), b.height(), device.width(), device.height(), area().stretch());
    return {r.x, r.y, r.width, r.height};
  }
};

QRgb colourAt(const Bitmap& b, int x, int y) {
  return 0xFF000000u | b.pixelColour(x, y);
}

// How many 2 x 2 blocks of device pixels inside `rect`, on the even grid, are one colour: a
// picture scaled to the area's logical size and doubled is nothing but such blocks.
int uniformBlocks(const QImage& image, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y + 1 <= rect.bottom(); y += 2)
    for (int x = rect.left(); x + 1 <= rect.right(); x += 2) {
      const QRgb c = image.pixel(x, y);
      count += image.pixel(x + 1, y) == c && image.pixel(x, y + 1) == c &&
               image.pixel(x + 1, y + 1) == c;
    }
  return count;
}

TEST_F(DevicePixelsTest, ASmallPictureTakesOneDevicePixelPerPicturePixel) {
  std::mt19937 random(7);
  form->Image1->resize(400, 300);
  area().setBitmap(randomBitmap(101, 80, PixelFormat::Bgr24, random));
  const Bitmap& noise = area().bitmap();
  ASSERT_EQ(area().deviceSize(), QSize(800, 600));
  // Centred by the drawing rule in the area's 800 x 600 device pixels.
  const QRect rect = area().pictureRect();
  EXPECT_EQ(rect, QRect(349, 260, 101, 80));

  const QImage image = drawn();
  EXPECT_EQ(uniformBlocks(image, rect), 0);
  int wrong = 0;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      wrong += image.pixel(rect.x() + x, rect.y() + y) != colourAt(noise, x, y);
  EXPECT_EQ(wrong, 0) << "picture pixels not drawn as they are, one to a device pixel";
}

// Each 2 x 2 block of the picture one colour of noise: fitted to the area at the device's full
// resolution each block becomes one device pixel of its colour, where a fit to the logical size
// doubled again would make one colour of every four blocks.
Bitmap blockNoise(int width, int height) {
  std::mt19937 random(11);
  Bitmap b(width, height, PixelFormat::Bgr24);
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      const std::uint32_t c = random();
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          std::uint8_t* p = b.row(y + dy) + 3 * (x + dx);
          p[0] = static_cast<std::uint8_t>(c);
          p[1] = static_cast<std::uint8_t>(c >> 8);
          p[2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
  return b;
}

TEST_F(DevicePixelsTest, ALargePictureIsFittedAtTheDevicesResolution) {
  form->Image1->resize(400, 300);
  ASSERT_GE(PictureArea::displayLimit().width(), 800);
  area().setBitmap(blockNoise(1600, 1200));
  EXPECT_EQ(area().pictureRect(), QRect(0, 0, 800, 600));
  const QImage image = drawn();
  const Bitmap& picture = area().bitmap();
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      wrong += image.pixel(x, y) != colourAt(picture, 2 * x, 2 * y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(uniformBlocks(image, area().pictureRect()), 0);
}

TEST_F(DevicePixelsTest, StretchEnlargesToTheAreaInDevicePixels) {
  form->Image1->resize(400, 300);
  area().setStretch(true);
  area().setBitmap(blockNoise(100, 50));
  EXPECT_EQ(area().pictureRect(), QRect(0, 100, 800, 400));
  const QImage image = drawn();
  // Eight device pixels a picture pixel: the middle of block (10, 4) is its colour.
  EXPECT_EQ(image.pixel(8 * 11, 100 + 8 * 5), colourAt(area().bitmap(), 10, 4));
  EXPECT_EQ(image.pixel(0, 99), image.pixel(0, 0)) << "the band above is background";
  EXPECT_NE(image.pixel(8 * 11, 100 + 8 * 5), image.pixel(0, 0));
}

TEST_F(DevicePixelsTest, FullScreenAndTheSplitterRefitInDevicePixels) {
  area().setBitmap(blockNoise(2000, 1000));
  const auto expectFitted = [this](const char* when) {
    const QRect rect = area().pictureRect();
    EXPECT_EQ(rect, expectedRect(area().bitmap())) << when;
    const QSize device = area().deviceSize();
    EXPECT_TRUE(rect.width() == device.width() || rect.height() == device.height()) << when;
    const QImage image = drawn();
    EXPECT_EQ(uniformBlocks(image, rect), 0) << when;
  };
  expectFitted("in the window");
  form->FullScreen1->trigger();
  ASSERT_TRUE(form->isFullScreenMode());
  expectFitted("in full-screen mode");
  form->ExitFullScreen1->trigger();
  expectFitted("back in the window");

  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QSize before = area().deviceSize();
  QWidget* handle = form->Splitter1->handle(1);
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + QPoint(-60, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-60, 0));
  ASSERT_NE(area().deviceSize(), before);
  expectFitted("after the splitter moved");
}

} // namespace
} // namespace lantavue::test
