// Printing for real: the Print command's path through a CUPS scheduler to a PDF printer.
#include "cups_server.h"
#include "edit/picture_printer.h"
#include "pdf_pages.h"
#include "platform/bitmap.h"
#include "show/rotation.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace lantavue::test {
namespace {

struct PrintCase {
  const char* name;
  int dpi;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  bool turned; // the picture turned a quarter clockwise before printing
  QSizeF inches;
};

void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << c.name;
}

class CupsPrinting : public ::testing::TestWithParam<PrintCase> {
protected:
  // One scheduler for the suite; the client library reads CUPS_SERVER when Qt first asks for
  // printers, which no test has done before this.
  static void SetUpTestSuite() {
    server = std::make_unique<CupsServer>(QStringLiteral(LANTAVUE_CUPS_ROOT));
    if (server->running())
      qputenv("CUPS_SERVER", QFile::encodeName(server->socketPath()));
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (!server->running())
      GTEST_SKIP() << "CUPS cannot start here, so nothing is printed for real: "
                   << server->failure().toStdString();
  }

  static std::unique_ptr<CupsServer> server;
};

std::unique_ptr<CupsServer> CupsPrinting::server;

// Printer Setup, then Print, as the user does them; the PDF printer's page is read back.
TEST_P(CupsPrinting, PrintedPageShowsThePictureUnscaledAtThePrintableCorner) {
  const PrintCase& c = GetParam();
  ScriptedDialogs dialogs;
  PicturePrinter printer;
  dialogs.setupChoices.push_back([&c](QPrinter& p) {
    p.setPrinterName(QLatin1String(CupsServer::kQueue));
    p.setPageSize(QPageSize(c.paper));
    p.setPageOrientation(c.orientation);
  });
  // The print dialog keeps the setup; the resolution stands for a printer of that many dots.
  dialogs.printChoices.push_back([&c](QPrinter& p) { p.setResolution(c.dpi); });

  const Bitmap upright = quadrantPicture(1200, 900);
  printer.setUp(dialogs, nullptr);
  ASSERT_EQ(printer.printer().outputFormat(), QPrinter::NativeFormat);
  ASSERT_EQ(printer.printer().printerName(), QLatin1String(CupsServer::kQueue));
  printer.print(dialogs, nullptr, c.turned ? rotateQuarterClockwise(upright) : upright);

  QString failure;
  const QString pdf = server->nextPdf(failure);
  ASSERT_FALSE(pdf.isEmpty()) << failure.toStdString();

  // The sheet is the paper set up, in either direction: a print system may feed a landscape
  // page as a portrait sheet with the content turned a quarter anticlockwise.
  const QSizeF paper = QPageSize(c.paper).size(QPageSize::Point);
  const PdfPage info = pdfPageInfo(pdf);
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(std::min(info.sizePt.width(), info.sizePt.height()), paper.width(), 1.0);
  EXPECT_NEAR(std::max(info.sizePt.width(), info.sizePt.height()), paper.height(), 1.0);

  const int render = 144;
  Bitmap page = renderPdfPage(pdf, render);
  const bool landscape = c.orientation == QPageLayout::Landscape;
  if (landscape && page.width() < page.height())
    page = sheetTurnedClockwise(page);
  ASSERT_EQ(page.width() > page.height(), landscape);

  const QPointF corner = printer.printer().pageRect(QPrinter::Point).topLeft() * render / 72;
  EXPECT_TRUE(inkAt(page, QRectF(corner, c.inches * render)));
  const QRect ink = inkBounds(page);
  // The red quarter is the picture's top-left, or its top-right once turned clockwise.
  const std::uint32_t topLeft = page.pixelColour(ink.left() + 3, ink.top() + 3);
  const std::uint32_t topRight = page.pixelColour(ink.right() - 3, ink.top() + 3);
  EXPECT_PRED2(nearColour, topLeft, c.turned ? kBlue : kRed);
  EXPECT_PRED2(nearColour, topRight, c.turned ? kRed : kBlue);
  EXPECT_PRED2(nearColour, page.pixelColour(ink.left() + 3, ink.bottom() - 3), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    PdfQueue, CupsPrinting,
    ::testing::Values(
        PrintCase{"A4Portrait600Dpi", 600, QPageSize::A4, QPageLayout::Portrait, false, {2, 1.5}},
        PrintCase{"A4Portrait300Dpi", 300, QPageSize::A4, QPageLayout::Portrait, false, {4, 3}},
        PrintCase{
            "LetterLandscape", 600, QPageSize::Letter, QPageLayout::Landscape, false, {2, 1.5}},
        PrintCase{"TurnedPicture", 600, QPageSize::A4, QPageLayout::Portrait, true, {1.5, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lantavue::test
