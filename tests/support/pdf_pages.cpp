#include "pdf_pages.h"

#include "core/picture/codecs/picture_file.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace lantavue::test {

namespace {

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

PdfPage pdfPageInfo(const QString& pdf) {
  const QString info = run(QStringLiteral("pdfinfo"), {pdf});
  PdfPage page;
  const auto pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(info);
  const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                       QRegularExpression::MultilineOption)
                        .match(info);
  const auto rotation = QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)"),
                                           QRegularExpression::MultilineOption)
                            .match(info);
  if (pages.hasMatch())
    page.pages = pages.captured(1).toInt();
  if (size.hasMatch())
    page.sizePt = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
  if (rotation.hasMatch())
    page.rotation = rotation.captured(1).toInt();
  return page;
}

std::vector<PdfImage> pdfImages(const QString& pdf) {
  // Columns: page, num, type, width, height, color, comp, bpc, enc, interp, object, generation,
  // x-ppi, y-ppi, size, ratio; two heading lines come first.
  std::vector<PdfImage> images;
  const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList field = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (field.size() >= 14 && field[2] == QLatin1String("image"))
      images.push_back({QSize(field[3].toInt(), field[4].toInt()),
                        QSizeF(field[12].toDouble(), field[13].toDouble())});
  }
  return images;
}

Bitmap renderPdfPage(const QString& pdf, int dpi) {
  QTemporaryDir scratch;
  const QString stem = scratch.filePath(QStringLiteral("page"));
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-aa"),
       QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
       QStringLiteral("-r"), QString::number(dpi), pdf, stem});
  try {
    return readPictureFile((stem + QStringLiteral(".png")).toStdString(), PictureKind::Png);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "rendered page unreadable: " << e.what();
    return {};
  }
}

Bitmap sheetTurnedClockwise(const Bitmap& sheet) {
  Bitmap turned(sheet.height(), sheet.width(), PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < turned.height(); ++y)
    for (std::int32_t x = 0; x < turned.width(); ++x) {
      const std::uint32_t colour = sheet.pixelColour(y, sheet.height() - 1 - x);
      std::uint8_t* pixel = turned.row(y) + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(colour);
      pixel[1] = static_cast<std::uint8_t>(colour >> 8);
      pixel[2] = static_cast<std::uint8_t>(colour >> 16);
    }
  return turned;
}

bool nearColour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
      return false;
  return true;
}

QRect inkBounds(const Bitmap& page) {
  QRect bounds;
  for (std::int32_t y = 0; y < page.height(); ++y)
    for (std::int32_t x = 0; x < page.width(); ++x)
      if (page.pixelColour(x, y) != 0xFFFFFF)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

::testing::AssertionResult inkAt(const Bitmap& page, const QRectF& expected) {
  const QRect ink = inkBounds(page);
  const QRectF found(ink.x(), ink.y(), ink.width(), ink.height());
  const auto near = [](double a, double b) { return std::abs(a - b) <= 1.0; };
  if (!ink.isEmpty() && near(found.left(), expected.left()) && near(found.top(), expected.top()) &&
      near(found.right(), expected.right()) && near(found.bottom(), expected.bottom()))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "ink at " << ink.x() << "," << ink.y() << " size " << ink.width() << "x" << ink.height()
         << ", expected " << expected.x() << "," << expected.y() << " size " << expected.width()
         << "x" << expected.height();
}

Bitmap quadrantPicture(std::int32_t width, std::int32_t height) {
  Bitmap picture(width, height, PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = picture.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      const bool red = x < width / 2 && y < height / 2;
      row[3 * x] = red ? 0 : 0xFF;
      row[3 * x + 1] = 0;
      row[3 * x + 2] = red ? 0xFF : 0;
    }
  }
  return picture;
}

} // namespace lantavue::test
