#pragma once

#include "core/picture/bitmap.h"

#include <QRect>
#include <QSizeF>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lantavue::test {

// What the poppler tools say of a PDF's first page.
struct PdfPage {
  int pages = 0;
  QSizeF sizePt; // as the page's media box gives it
  int rotation = 0;
};
PdfPage pdfPageInfo(const QString& pdf);

// A picture in a PDF as pdfimages lists it: its own pixels and how many of them the page puts
// in an inch, along its width and along its height.
struct PdfImage {
  QSize pixels;
  QSizeF pixelsPerInch;
};
std::vector<PdfImage> pdfImages(const QString& pdf);

// The first page rendered at `dpi` without smoothing, read back through the project's PNG reader.
Bitmap renderPdfPage(const QString& pdf, int dpi);

// A rendered sheet turned a quarter clockwise, to view a landscape page that the print system
// laid on a portrait sheet. Written here so that the check does not lean on the code under test.
Bitmap sheetTurnedClockwise(const Bitmap& sheet);

// Whether two colours differ by at most a few levels in each channel, as colour conversion in a
// print system's filters may leave them.
bool nearColour(std::uint32_t a, std::uint32_t b);

// The smallest rectangle holding every pixel that is not white; empty for a blank page.
QRect inkBounds(const Bitmap& page);

// Whether the ink lies where expected (in rendered pixels), each edge within one pixel: the
// renderer rounds an image's edges to whole pixels its own way.
::testing::AssertionResult inkAt(const Bitmap& page, const QRectF& expected);

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A 24-bit picture whose top-left quadrant is red and the rest blue, so that its size, its
// position and which way up it lies all show on the printed page.
Bitmap quadrantPicture(std::int32_t width, std::int32_t height);

} // namespace lantavue::test
