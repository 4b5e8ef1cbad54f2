// Printing through Qt's PDF writer: the page the program draws, without a print system.
#include "window/form/picture_printer.h"

#include "core/base/error.h"
#include "core/picture/bitmap.h"
#include "support/pdf_pages.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "window/app/error_guard.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace lantavue::test {
namespace {

// Margins that differ on every side, so that the printable area's corner is not the page's.
const QMarginsF kMargins(20, 30, 40, 50);

void toPdf(QPrinter& printer, const QString& path, int dpi) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setResolution(dpi);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(kMargins, QPageLayout::Point);
}

class PdfPrinting : public ::testing::Test {
protected:
  QString pdf() const { return folder.file(QStringLiteral("page.pdf")); }
  TempFolder folder;
  QPrinter printer{QPrinter::HighResolution};
};

// A small picture in one pixel format whose pixels all differ from white and from each other.
Bitmap picture(PixelFormat format) {
  Bitmap bitmap(7, 5, format); // odd width: the padded rows must not show
  std::mt19937 random(static_cast<unsigned>(format) + 1);
  if (isIndexed(format)) {
    const int entries = 1 << bitsPerPixel(format);
    for (int i = 0; i < entries; ++i)
      bitmap.palette().push_back(random() & 0x7F7F7F);
  }
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    for (std::size_t i = 0; i < bitmap.stride(); ++i)
      bitmap.row(y)[i] = static_cast<std::uint8_t>(random() & 0x7F);
  return bitmap;
}

class PixelFormats : public PdfPrinting, public ::testing::WithParamInterface<PixelFormat> {};

// Each pixel is one dot of its own colour from the printable area's corner on, and nothing else
// is on the page. Rendered at 4 pixels per dot, each dot is read at its centre.
TEST_P(PixelFormats, EachPixelIsOneDotOfItsColourAtThePrintableCorner) {
  const Bitmap bitmap = picture(GetParam());
  toPdf(printer, pdf(), 72);
  printBitmap(printer, bitmap);

  const Bitmap page = renderPdfPage(pdf(), 4 * 72);
  const QPoint corner(4 * 20, 4 * 30);
  EXPECT_TRUE(inkAt(page, QRectF(corner, QSizeF(4 * bitmap.width(), 4 * bitmap.height()))));
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    for (std::int32_t x = 0; x < bitmap.width(); ++x)
      EXPECT_EQ(page.pixelColour(corner.x() + 4 * x + 2, corner.y() + 4 * y + 2),
                bitmap.pixelColour(x, y))
          << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, PixelFormats,
                         ::testing::Values(PixelFormat::Indexed1, PixelFormat::Indexed4,
                                           PixelFormat::Indexed8, PixelFormat::Rgb555,
                                           PixelFormat::Rgb565, PixelFormat::Bgr24,
                                           PixelFormat::Bgrx32));

class BlackAndWhite : public PdfPrinting,
                      public ::testing::WithParamInterface<std::vector<PaletteColour>> {};

// Qt prints a black-and-white picture as a 1-bit mask; either palette order prints as shown.
TEST_P(BlackAndWhite, OneBitPicturePrintsItsOwnBlackAndWhite) {
  Bitmap bitmap(9, 4, PixelFormat::Indexed1);
  bitmap.palette() = GetParam();
  std::mt19937 random(7);
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    for (std::size_t i = 0; i < bitmap.stride(); ++i)
      bitmap.row(y)[i] = static_cast<std::uint8_t>(random());
  bitmap.row(0)[0] = GetParam()[0] == 0 ? 0x00 : 0xFF; // a black corner pixel
  toPdf(printer, pdf(), 72);
  printBitmap(printer, bitmap);

  const Bitmap page = renderPdfPage(pdf(), 4 * 72);
  const QPoint corner(4 * 20, 4 * 30);
  EXPECT_EQ(inkBounds(page).topLeft(), corner);
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    for (std::int32_t x = 0; x < bitmap.width(); ++x)
      EXPECT_EQ(page.pixelColour(corner.x() + 4 * x + 2, corner.y() + 4 * y + 2),
                bitmap.pixelColour(x, y))
          << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Palettes, BlackAndWhite,
                         ::testing::Values(std::vector<PaletteColour>{0x000000, 0xFFFFFF},
                                           std::vector<PaletteColour>{0xFFFFFF, 0x000000}));

TEST(PrintableImage, SharesTheRowsOfFormatsQtHolds) {
  const Bitmap bitmap = picture(PixelFormat::Bgr24);
  const QImage image = printableImage(bitmap);
  EXPECT_EQ(image.format(), QImage::Format_BGR888);
  EXPECT_EQ(image.constBits(), bitmap.data());
  EXPECT_EQ(printableImage(picture(PixelFormat::Indexed1)).format(), QImage::Format_Mono);
  const Bitmap indexed = picture(PixelFormat::Indexed8);
  const QImage indexedImage = printableImage(indexed);
  EXPECT_EQ(indexedImage.format(), QImage::Format_Indexed8);
  EXPECT_EQ(indexedImage.constBits(), indexed.data());
  EXPECT_EQ(indexedImage.color(255), 0xFF000000u | indexed.palette()[255]);
  EXPECT_EQ(printableImage(picture(PixelFormat::Rgb555)).format(), QImage::Format_RGB555);
  EXPECT_EQ(printableImage(picture(PixelFormat::Rgb565)).format(), QImage::Format_RGB16);
  EXPECT_EQ(printableImage(picture(PixelFormat::Bgrx32)).format(), QImage::Format_RGB32);
}

struct SizeCase {
  int dpi;
  QSize inchesTimes4; // expected size on paper in quarter inches
};

class PrinterResolutions : public PdfPrinting, public ::testing::WithParamInterface<SizeCase> {};

// 1200 x 900 pixels cover pixels / dpi inches: 2 x 1.5 at 600 dpi, twice that at 300.
TEST_P(PrinterResolutions, SizeOnPaperIsPixelsOverDpi) {
  toPdf(printer, pdf(), GetParam().dpi);
  printBitmap(printer, quadrantPicture(1200, 900));

  const int render = 144; // 2 rendered pixels per point
  const Bitmap page = renderPdfPage(pdf(), render);
  EXPECT_TRUE(inkAt(page, QRectF(QPointF(40, 60), GetParam().inchesTimes4 * render / 4)));
  const QRect ink = inkBounds(page);
  EXPECT_EQ(page.pixelColour(ink.left() + 2, ink.top() + 2), kRed);
  EXPECT_EQ(page.pixelColour(ink.right() - 2, ink.bottom() - 2), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Dpi, PrinterResolutions,
                         ::testing::Values(SizeCase{600, QSize(8, 6)}, SizeCase{300, QSize(16, 12)},
                                           SizeCase{1200, QSize(4, 3)}));

TEST_F(PdfPrinting, PictureWiderThanThePageIsCutAtTheEdgeNotScaled) {
  toPdf(printer, pdf(), 600);
  printBitmap(printer, quadrantPicture(6000, 120)); // 10 inches on 8.27-inch paper

  const Bitmap page = renderPdfPage(pdf(), 144);
  EXPECT_TRUE(inkAt(page, QRectF(40, 60, page.width() - 40, 120 * 144 / 600)));
}

// The job is started, then ended with its page, and the printer can print again.
TEST_F(PdfPrinting, EmptyBitmapIsNotValidAndTheJobIsEnded) {
  toPdf(printer, pdf(), 600);
  try {
    printBitmap(printer, Bitmap());
    ADD_FAILURE() << "printed an empty bitmap";
  } catch (const LantavueError& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
  EXPECT_NE(printer.printerState(), QPrinter::Active);
  EXPECT_EQ(pdfPageInfo(pdf()).pages, 1);
  EXPECT_TRUE(inkBounds(renderPdfPage(pdf(), 36)).isEmpty());

  printBitmap(printer, quadrantPicture(600, 600));
  EXPECT_TRUE(inkAt(renderPdfPage(pdf(), 144), QRectF(40, 60, 144, 144)));
}

TEST_F(PdfPrinting, PrinterThatCannotStartAJobFails) {
  toPdf(printer, folder.file(QStringLiteral("missing/page.pdf")), 600);
  EXPECT_THROW(printBitmap(printer, quadrantPicture(10, 10)), LantavueError);
  EXPECT_NE(printer.printerState(), QPrinter::Active);
}

// The commands, through the scripted dialogs and the program's one printer.
class PrintCommands : public ::testing::Test {
protected:
  ScriptedDialogs::PrinterChoice pdfChoice(int dpi) {
    return [this, dpi](QPrinter& p) { toPdf(p, pdf(), dpi); };
  }
  QString pdf() const { return folder.file(QStringLiteral("page.pdf")); }

  TempFolder folder;
  ScriptedDialogs dialogs;
  PicturePrinter printer;
};

TEST_F(PrintCommands, CancelledPrintDialogStartsNoJob) {
  dialogs.printChoices.push_back(std::nullopt);
  printer.print(dialogs, nullptr, quadrantPicture(100, 100));
  EXPECT_EQ(dialogs.printDialogsShown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintCommands, ConfirmedPrintDialogPrintsOnThePrinterChosen) {
  dialogs.printChoices.push_back(pdfChoice(600));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));
  EXPECT_TRUE(inkAt(renderPdfPage(pdf(), 144), QRectF(40, 60, 288, 216)));
}

// Printer Setup prints nothing; its choice holds for the next print, which is then landscape.
TEST_F(PrintCommands, PrinterSetupChoosesTheOrientationOfLaterPrints) {
  dialogs.setupChoices.push_back([this](QPrinter& p) {
    toPdf(p, pdf(), 600);
    p.setPageOrientation(QPageLayout::Landscape);
  });
  printer.setUp(dialogs, nullptr);
  EXPECT_EQ(dialogs.setupDialogsShown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));

  dialogs.printChoices.push_back(ScriptedDialogs::PrinterChoice(std::function<void(QPrinter&)>()));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));
  const PdfPage info = pdfPageInfo(pdf());
  EXPECT_GT(info.sizePt.width(), info.sizePt.height());
  const QPointF corner = printer.printer().pageRect(QPrinter::Point).topLeft() * 2;
  EXPECT_TRUE(inkAt(renderPdfPage(pdf(), 144), QRectF(corner, QSizeF(288, 216))));
}

TEST_F(PrintCommands, CancelledPrinterSetupKeepsTheSettings) {
  dialogs.printChoices.push_back(pdfChoice(600));
  printer.print(dialogs, nullptr, quadrantPicture(10, 10));
  dialogs.setupChoices.push_back(std::nullopt);
  printer.setUp(dialogs, nullptr);
  EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(printer.printer().outputFileName(), pdf());
}

TEST_F(PrintCommands, EmptyPictureShowsTheErrorBox) {
  dialogs.printChoices.push_back(pdfChoice(600));
  runGuarded(dialogs, nullptr, [this] { printer.print(dialogs, nullptr, Bitmap()); });
  EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Bitmap image is not valid.")});
  EXPECT_EQ(pdfPageInfo(pdf()).pages, 1);
}

// The commands on printers that tell their own resolution, as CUPS does. Each PDF file stands
// for a printer, and the source answers by the file's name as CUPS answers by the queue's; no
// dialog sets a resolution, so what the page shows comes from the source or from Qt.
class OwnResolution : public ::testing::Test {
protected:
  ScriptedDialogs::PrinterChoice
  choose(const QString& name, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    return [this, name, orientation](QPrinter& p) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(folder.file(name));
      p.setPageSize(QPageSize(QPageSize::A4));
      p.setPageOrientation(orientation);
      p.setPageMargins(kMargins, QPageLayout::Point);
    };
  }
  // Where the picture lies on the page, rendered at 144 pixels per inch.
  QRectF expectedInk(const QSizeF& inches) {
    return QRectF(printer.printer().pageRect(QPrinter::Point).topLeft() * 2, inches * 144);
  }

  std::map<QString, PrinterResolution> resolutions; // by file name; others cannot say
  TempFolder folder;
  ScriptedDialogs dialogs;
  PicturePrinter printer{[this](const QPrinter& p) -> std::optional<PrinterResolution> {
    const auto found = resolutions.find(QFileInfo(p.outputFileName()).fileName());
    if (found == resolutions.end())
      return std::nullopt;
    return found->second;
  }};
};

struct OwnCase {
  const char* name;
  std::optional<PrinterResolution> told;
  QPageLayout::Orientation orientation;
  QSizeF inches;        // of 1200 x 900 pixels on the page
  QSizeF pixelsPerInch; // along the picture's width and height
};

void PrintTo(const OwnCase& c, std::ostream* os) {
  *os << c.name;
}

class OwnResolutions : public OwnResolution, public ::testing::WithParamInterface<OwnCase> {};

// Every pixel is one of the printer's dots: the picture's own pixels, as many to the inch as the
// printer has dots that way.
TEST_P(OwnResolutions, PicturePrintsOneDotPerPixelAtTheResolutionTold) {
  const OwnCase& c = GetParam();
  if (c.told)
    resolutions[QStringLiteral("printer.pdf")] = *c.told;
  dialogs.printChoices.push_back(choose(QStringLiteral("printer.pdf"), c.orientation));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));

  const QString pdf = folder.file(QStringLiteral("printer.pdf"));
  EXPECT_TRUE(inkAt(renderPdfPage(pdf, 144), expectedInk(c.inches)));
  const std::vector<PdfImage> images = pdfImages(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].pixels, QSize(1200, 900));
  EXPECT_NEAR(images[0].pixelsPerInch.width(), c.pixelsPerInch.width(), 1.0);
  EXPECT_NEAR(images[0].pixelsPerInch.height(), c.pixelsPerInch.height(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, OwnResolutions,
    ::testing::Values(
        OwnCase{
            "Told300Dpi", PrinterResolution{300, 300}, QPageLayout::Portrait, {4, 3}, {300, 300}},
        // Qt's own figure, 1200 dpi, where the printer's cannot be told.
        OwnCase{"NotTold", std::nullopt, QPageLayout::Portrait, {1, 0.75}, {1200, 1200}},
        OwnCase{"Told600x300Dpi",
                PrinterResolution{600, 300},
                QPageLayout::Portrait,
                {2, 3},
                {600, 300}},
        // A landscape page lies across the sheet: its width runs along the sheet's 300 dots.
        OwnCase{"Told600x300DpiLandscape",
                PrinterResolution{600, 300},
                QPageLayout::Landscape,
                {4, 1.5},
                {300, 600}},
        OwnCase{"Told118Dpcm",
                PrinterResolution{299.72, 299.72},
                QPageLayout::Portrait,
                {1200 / 299.72, 900 / 299.72},
                {299.72, 299.72}}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolution is the printer's chosen last, in either dialog; one that cannot tell its own
// prints at Qt's figure again, not at the printer's before.
TEST_F(OwnResolution, ResolutionFollowsThePrinterChosen) {
  resolutions[QStringLiteral("a.pdf")] = {300, 300};
  resolutions[QStringLiteral("b.pdf")] = {600, 600};
  dialogs.setupChoices.push_back(choose(QStringLiteral("a.pdf")));
  printer.setUp(dialogs, nullptr);
  EXPECT_EQ(printer.printer().resolution(), 300);

  dialogs.printChoices.push_back(ScriptedDialogs::PrinterChoice(std::function<void(QPrinter&)>()));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));
  EXPECT_TRUE(inkAt(renderPdfPage(folder.file(QStringLiteral("a.pdf")), 144), expectedInk({4, 3})));

  dialogs.printChoices.push_back(choose(QStringLiteral("b.pdf")));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));
  EXPECT_TRUE(
      inkAt(renderPdfPage(folder.file(QStringLiteral("b.pdf")), 144), expectedInk({2, 1.5})));

  dialogs.printChoices.push_back(choose(QStringLiteral("c.pdf")));
  printer.print(dialogs, nullptr, quadrantPicture(1200, 900));
  EXPECT_TRUE(
      inkAt(renderPdfPage(folder.file(QStringLiteral("c.pdf")), 144), expectedInk({1, 0.75})));
  EXPECT_EQ(printer.printer().resolution(), 1200);
}

} // namespace
} // namespace lantavue::test
