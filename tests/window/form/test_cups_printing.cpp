// Printing for real: the Print command's path through a CUPS scheduler to a PDF printer, at each
// queue's own resolution as CUPS tells it.
#include "core/picture/bitmap.h"
#include "core/show/rotation.h"
#include "cups_server.h"
#include "support/pdf_pages.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"
#include "window/form/cups_resolution.h"
#include "window/form/picture_printer.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace lantavue {

void PrintTo(const PrinterResolution& r, std::ostream* os) {
  *os << r.across << " x " << r.down << " dpi";
}

namespace test {
namespace {

// Queues over the one PDF printer that differ in what CUPS says of their resolution.
const QLatin1String kPdfQueue(CupsServer::kQueue);        // the PDF printer's PPD: 300dpi
const QLatin1String kWideQueue("LantavueWide");           // PPD: 600x300dpi
const QLatin1String kMetricQueue("LantavueMetric");       // PPD: 236dpcm (599.44 dpi)
const QLatin1String kUntoldQueue("LantavueUntold");       // PPD without a resolution
const QLatin1String kRawQueue("LantavueRaw");             // no PPD, no IPP default
const QLatin1String kRawMetricQueue("LantavueRawMetric"); // no PPD, IPP 118 x 59 dots per cm

class CupsPrinting : public ::testing::Test {
protected:
  // One scheduler for the suite; the client library reads CUPS_SERVER when Qt first asks for
  // printers, which no test has done before this.
  static void SetUpTestSuite() {
    server = std::make_unique<CupsServer>(QStringLiteral(LANTAVUE_CUPS_ROOT));
    if (!server->running())
      return;
    qputenv("CUPS_SERVER", QFile::encodeName(server->socketPath()));
    // The first queue that cannot be added stops the rest; every test then says why.
    queuesAdded = server->addPpdQueue(kWideQueue, QStringLiteral("600x300dpi"), queueFailure) &&
                  server->addPpdQueue(kMetricQueue, QStringLiteral("236dpcm"), queueFailure) &&
                  server->addPpdQueue(kUntoldQueue, {}, queueFailure) &&
                  server->addRawQueue(kRawQueue, {}, queueFailure) &&
                  server->addRawQueue(kRawMetricQueue, QStringLiteral("118x59dpcm"), queueFailure);
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (!server->running())
      GTEST_SKIP() << "CUPS cannot start here, so nothing is printed for real: "
                   << server->failure().toStdString();
    ASSERT_TRUE(queuesAdded) << queueFailure.toStdString();
  }

  static std::unique_ptr<CupsServer> server;
  static bool queuesAdded;
  static QString queueFailure;
};

std::unique_ptr<CupsServer> CupsPrinting::server;
bool CupsPrinting::queuesAdded = false;
QString CupsPrinting::queueFailure;

struct AskCase {
  QLatin1String queue;
  std::optional<PrinterResolution> resolution;
};

void PrintTo(const AskCase& c, std::ostream* os) {
  *os << c.queue.data();
}

class AskingCups : public CupsPrinting, public ::testing::WithParamInterface<AskCase> {};

// The PPD's word where there is one: the scheduler would say 236 dpi for the metric PPD and
// make up 300 for the one without a resolution. The IPP default where there is no PPD.
TEST_P(AskingCups, DefaultResolutionIsTheQueuesOwn) {
  EXPECT_EQ(cupsDefaultResolution(GetParam().queue), GetParam().resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, AskingCups,
    ::testing::Values(AskCase{kPdfQueue, PrinterResolution{300, 300}},
                      AskCase{kWideQueue, PrinterResolution{600, 300}},
                      AskCase{kMetricQueue, PrinterResolution{236 * 2.54, 236 * 2.54}},
                      AskCase{kUntoldQueue, std::nullopt}, AskCase{kRawQueue, std::nullopt},
                      AskCase{kRawMetricQueue, PrinterResolution{118 * 2.54, 59 * 2.54}},
                      AskCase{QLatin1String("NoSuchQueue"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.queue.data()); });

// A printer that writes to a file has no dots of its own, whichever queue was chosen before:
// a PDF file, or the queue's own output kept in a file.
TEST_F(CupsPrinting, PrinterWritingToAFileCannotSay) {
  for (const QString file :
       {QStringLiteral("never-written.pdf"), QStringLiteral("never-written.prn")}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kPdfQueue);
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(cupsPrinterResolution(printer), (PrinterResolution{300, 300}));
    printer.setOutputFileName(QStringLiteral("/tmp/") + file);
    EXPECT_EQ(cupsPrinterResolution(printer), std::nullopt) << file.toStdString();
  }
}

// The PDF printer's PPD holds the resolution the first queue's expectations rest on.
TEST_F(CupsPrinting, PdfPrintersPpdDefaultIs300Dpi) {
  QFile ppd{QLatin1String(CupsServer::kQueuePpd)};
  ASSERT_TRUE(ppd.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ppd.readAll().contains("\n*DefaultResolution: 300dpi"));
}

struct PrintCase {
  const char* name;
  QLatin1String queue;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  bool turned;          // the picture turned a quarter clockwise before printing
  QSizeF pixelsPerInch; // the queue's dots per inch along the picture's width and height
};

void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintingOnQueues : public CupsPrinting, public ::testing::WithParamInterface<PrintCase> {};

// Printer Setup, then Print, as the user does them; neither dialog sets a resolution. The PDF
// printer's page is read back: the picture at the printable corner, its own pixels at the
// queue's dots per inch, so pixels / resolution inches on paper.
TEST_P(PrintingOnQueues, PrintedPageShowsThePictureOneDotPerPixelAtThePrintableCorner) {
  const PrintCase& c = GetParam();
  ScriptedDialogs dialogs;
  PicturePrinter printer;
  dialogs.setupChoices.push_back([&c](QPrinter& p) {
    p.setPrinterName(c.queue);
    p.setPageSize(QPageSize(c.paper));
    p.setPageOrientation(c.orientation);
  });
  dialogs.printChoices.push_back(ScriptedDialogs::PrinterChoice(std::function<void(QPrinter&)>()));

  const Bitmap upright = quadrantPicture(1200, 900);
  const Bitmap picture = c.turned ? rotateQuarterClockwise(upright) : upright;
  printer.setUp(dialogs, nullptr);
  ASSERT_EQ(printer.printer().outputFormat(), QPrinter::NativeFormat);
  ASSERT_EQ(printer.printer().printerName(), c.queue);
  printer.print(dialogs, nullptr, picture);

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

  // The picture's own pixels, none made up or dropped, as many to the inch as the queue has dots.
  const std::vector<PdfImage> images = pdfImages(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].pixels, QSize(picture.width(), picture.height()));
  EXPECT_NEAR(images[0].pixelsPerInch.width(), c.pixelsPerInch.width(), 1.0);
  EXPECT_NEAR(images[0].pixelsPerInch.height(), c.pixelsPerInch.height(), 1.0);

  const int render = 144;
  Bitmap page = renderPdfPage(pdf, render);
  const bool landscape = c.orientation == QPageLayout::Landscape;
  if (landscape && page.width() < page.height())
    page = sheetTurnedClockwise(page);
  ASSERT_EQ(page.width() > page.height(), landscape);

  const QSizeF inches(picture.width() / c.pixelsPerInch.width(),
                      picture.height() / c.pixelsPerInch.height());
  const QPointF corner = printer.printer().pageRect(QPrinter::Point).topLeft() * render / 72;
  EXPECT_TRUE(inkAt(page, QRectF(corner, inches * render)));
  const QRect ink = inkBounds(page);
  // The red quarter is the picture's top-left, or its top-right once turned clockwise.
  const std::uint32_t topLeft = page.pixelColour(ink.left() + 3, ink.top() + 3);
  const std::uint32_t topRight = page.pixelColour(ink.right() - 3, ink.top() + 3);
  EXPECT_PRED2(nearColour, topLeft, c.turned ? kBlue : kRed);
  EXPECT_PRED2(nearColour, topRight, c.turned ? kRed : kBlue);
  EXPECT_PRED2(nearColour, page.pixelColour(ink.left() + 3, ink.bottom() - 3), kBlue);
}

constexpr auto kPortrait = QPageLayout::Portrait;
constexpr auto kLandscape = QPageLayout::Landscape;

INSTANTIATE_TEST_SUITE_P(
    PdfQueue, PrintingOnQueues,
    ::testing::Values(
        // 1200 x 900 pixels at 300 dpi: 4 x 3 inches.
        PrintCase{"A4Portrait", kPdfQueue, QPageSize::A4, kPortrait, false, {300, 300}},
        PrintCase{"LetterLandscape", kPdfQueue, QPageSize::Letter, kLandscape, false, {300, 300}},
        PrintCase{"TurnedPicture", kPdfQueue, QPageSize::A4, kPortrait, true, {300, 300}},
        // 2 x 3 inches; on a landscape page its width runs along the sheet's 300 dots: 4 x 1.5.
        PrintCase{"Wide", kWideQueue, QPageSize::A4, kPortrait, false, {600, 300}},
        PrintCase{"WideLandscape", kWideQueue, QPageSize::A4, kLandscape, false, {300, 600}},
        PrintCase{"Metric", kMetricQueue, QPageSize::A4, kPortrait, false, {599.44, 599.44}},
        // CUPS cannot say, so Qt's own figure: 1 x 0.75 inches.
        PrintCase{"Untold", kUntoldQueue, QPageSize::A4, kPortrait, false, {1200, 1200}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
} // namespace lantavue
