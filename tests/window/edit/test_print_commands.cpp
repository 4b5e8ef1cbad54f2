// Print and Printer Setup in the window, on the window's one printer, printing to PDF.
#include "edit_window.h"
#include "support/pdf_pages.h"

#include <QAction>
#include <QPrinter>

namespace lantavue::test {
namespace {

class PrintCommandsTest : public EditWindowTest {
protected:
  // The print dialog confirmed after choosing a PDF file at 300 dots per inch.
  ScriptedDialogs::PrinterChoice toPdf() {
    return [this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf());
      printer.setResolution(300);
      chosen = &printer;
    };
  }
  QString pdf() const { return home.file(QStringLiteral("page.pdf")); }

  QPrinter* chosen = nullptr; // the printer the print dialog was shown on
};

TEST_F(PrintCommandsTest, CancelledPrintDialogPrintsNothing) {
  form->Image1->setBitmap(quadrantPicture(300, 150));
  dialogs->printChoices.push_back(std::nullopt);
  form->Print->trigger();
  EXPECT_EQ(dialogs->printDialogsShown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// 300 x 150 pixels at 300 dots per inch: one inch by half an inch from the printable corner.
TEST_F(PrintCommandsTest, ConfirmedPrintPutsTheShownPictureOnThePage) {
  form->Image1->setBitmap(quadrantPicture(300, 150));
  dialogs->printChoices.push_back(toPdf());
  form->Print->trigger();
  ASSERT_EQ(pdfPageInfo(pdf()).pages, 1);
  ASSERT_NE(chosen, nullptr);
  const QPointF corner = chosen->pageRect(QPrinter::Point).topLeft();
  EXPECT_TRUE(inkAt(renderPdfPage(pdf(), 72), QRectF(corner, QSizeF(72, 36))));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(PrintCommandsTest, EmptyPictureAreaShowsTheErrorBox) {
  setList({{"gone.bmp"}});
  show(0);
  dialogs->printChoices.push_back(toPdf());
  form->Print->trigger();
  EXPECT_EQ(dialogs->errors, QStringList{QStringLiteral("Bitmap image is not valid.")});
}

// The setup prints nothing; its choice holds for the next print through the window's printer.
TEST_F(PrintCommandsTest, PrinterSetupChoosesLandscapeForLaterPrints) {
  form->Image1->setBitmap(quadrantPicture(300, 150));
  dialogs->setupChoices.push_back(
      [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); });
  form->PrinterSetup1->trigger();
  EXPECT_EQ(dialogs->setupDialogsShown, 1);
  dialogs->setupChoices.push_back(std::nullopt);
  form->PrinterSetup1->trigger();
  EXPECT_FALSE(QFile::exists(pdf()));

  dialogs->printChoices.push_back(toPdf());
  form->Print->trigger();
  const PdfPage page = pdfPageInfo(pdf());
  EXPECT_GT(page.sizePt.width(), page.sizePt.height());
}

} // namespace
} // namespace lantavue::test
