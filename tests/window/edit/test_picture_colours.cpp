// A picture with a colour profile in the window: drawn in the screen's colours (sRGB on the
// offscreen platform), its own values kept, and its profile saved with it.
#include "core/picture/codecs/png_writer.h"
#include "edit_window.h"
#include "support/jpeg_encoder.h"
#include "support/profile_readback.h"
#include "support/test_profiles.h"

#include <QAction>

#include <cstdlib>

namespace lantavue::test {
namespace {

// Three bands 32 pixels wide (whole blocks, so JPEG's chroma does not bleed between them) of
// Adobe RGB values: sRGB's red as Adobe RGB stores it, Adobe RGB's own pure red, which lies
// beyond sRGB's, and sRGB's green.
constexpr int kBand = 32;
constexpr std::uint8_t kStored[3][3] = {{219, 0, 0}, {255, 0, 0}, {144, 255, 60}};
constexpr QRgb kShown[3] = {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};

Bitmap adobeBands() {
  Bitmap b(3 * kBand, kBand, PixelFormat::Bgr24);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      std::uint8_t* p = b.row(y) + 3 * x;
      const std::uint8_t* rgb = kStored[x / kBand];
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return b;
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

std::vector<std::uint8_t> adobePng() {
  return withPngChunks(encodePng(adobeBands()), {{"iCCP", iccpData(adobeRgbProfile())}});
}

std::vector<std::uint8_t> adobeJpeg() {
  const Bitmap bands = adobeBands();
  const std::vector<std::uint8_t> plain =
      encodeJpeg(static_cast<JDIMENSION>(bands.width()), static_cast<JDIMENSION>(bands.height()), 3,
                 [&](JDIMENSION y, std::span<JSAMPLE> row) {
                   toRgb888Row(bands, static_cast<std::int32_t>(y), row.data());
                 },
                 {.quality = 100});
  return withApp2Segments(plain, {iccChunk(1, 1, adobeRgbProfile())});
}

bool near(QRgb actual, QRgb expected, int tolerance) {
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

std::string describe(QRgb c) {
  return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c));
}

using PictureColoursTest = EditWindowTest;

TEST_F(PictureColoursTest, AnAdobeRgbPictureIsDrawnInTheScreensSrgbColours) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int tolerance; // what JPEG's rounding of flat colours may add
  } cases[] = {{"bands.png", adobePng(), 1}, {"bands.jpg", adobeJpeg(), 3}};
  for (const auto& c : cases) {
    pictures.write(QString::fromUtf8(c.name), bytesOf(c.bytes));
    setList({{QString::fromUtf8(c.name)}});
    form->Image1->resize(300, 100);
    show(0);
    ASSERT_EQ(shown().width(), 3 * kBand) << c.name;
    const QRect rect = form->Image1->pictureRect();
    const QImage drawn = form->Image1->grab().toImage();
    for (int band = 0; band < 3; ++band) {
      const int x = band * kBand + kBand / 2;
      const QRgb colour = drawn.pixel(rect.x() + x, rect.y() + kBand / 2);
      EXPECT_TRUE(near(colour, kShown[band], c.tolerance))
          << c.name << " band " << band << " drawn " << describe(colour);
      // The shown bitmap keeps the file's values: turning, saving and printing use them.
      const std::uint8_t* stored = kStored[band];
      EXPECT_TRUE(near(0xFF000000u | shown().pixelColour(x, kBand / 2),
                       qRgb(stored[0], stored[1], stored[2]), c.tolerance))
          << c.name << " band " << band;
    }
  }
}

TEST_F(PictureColoursTest, SavingAsJpegOrPngCarriesTheProfileAlsoWhenTurned) {
  pictures.write(QStringLiteral("bands.png"), bytesOf(adobePng()));
  setList({{QStringLiteral("bands.png")}});
  show(0);
  form->Rotate(90);
  for (const auto& [name, type] : {std::pair{"copy.jpg", 2}, std::pair{"copy.png", 3}}) {
    dialogs->savePictures.push_back(
        SavePictureChoice{pictures.file(QString::fromUtf8(name)), type});
    form->SaveImageAs2Click();
  }
  ASSERT_TRUE(dialogs->messages.isEmpty());
  const auto read = [this](const char* name) {
    const QByteArray bytes = fileBytes(pictures.file(QString::fromUtf8(name)));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  EXPECT_EQ(libjpegProfile(read("copy.jpg")), adobe);
  EXPECT_EQ(libpngColours(read("copy.png")).icc, adobe);

  // Shown again, the saved copies draw as the original does.
  setList({{QStringLiteral("copy.png")}, {QStringLiteral("copy.jpg")}});
  for (int i = 0; i < 2; ++i) {
    show(i);
    const QRect rect = form->Image1->pictureRect();
    const QImage drawn = form->Image1->grab().toImage();
    // Turned clockwise, the first band is now the top one.
    const QRgb colour = drawn.pixel(rect.x() + kBand / 2, rect.y() + kBand / 2);
    EXPECT_TRUE(near(colour, kShown[0], 3)) << "entry " << i << " drawn " << describe(colour);
  }
}

} // namespace
} // namespace lantavue::test
