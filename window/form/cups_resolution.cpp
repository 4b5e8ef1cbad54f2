#include "window/form/cups_resolution.h"

#include <QPrinter>
#include <QString>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <climits>
#include <memory>

#include <unistd.h>

namespace lantavue {

namespace {

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// The PPD interface is deprecated in favour of the IPP attributes, but for a queue with a PPD
// the scheduler derives those attributes from it with losses: "118dpcm" becomes 118 dots per
// inch, and a PPD without a resolution becomes 300. The PPD is the printer's own word.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PpdClose {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

// Whether the queue has a PPD; its DefaultResolution if it names one.
bool ppdDefaultResolution(const char* queue, std::optional<PrinterResolution>& resolution) {
  char path[PATH_MAX] = "";
  time_t modified = 0;
  const http_status_t status = cupsGetPPD3(CUPS_HTTP_DEFAULT, queue, &modified, path, sizeof path);
  if (status != HTTP_STATUS_OK) {
    if (path[0] != '\0')
      unlink(path);
    return false;
  }
  // The path is a temporary copy (or link) made for this call.
  const std::unique_ptr<ppd_file_t, PpdClose> ppd(ppdOpenFile(path));
  unlink(path);
  if (!ppd)
    return false;
  if (const ppd_attr_t* keyword = ppdFindAttr(ppd.get(), "DefaultResolution", nullptr);
      keyword && keyword->value)
    resolution = parseResolutionKeyword(keyword->value);
  return true;
}

#pragma GCC diagnostic pop

std::optional<PrinterResolution> ippDefaultResolution(cups_dest_t* dest) {
  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest));
  if (!info)
    return std::nullopt;
  ipp_attribute_t* attribute =
      cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info.get(), "printer-resolution");
  if (!attribute || ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
    return std::nullopt;
  int down = 0;
  ipp_res_t unit = IPP_RES_PER_INCH;
  const int across = ippGetResolution(attribute, 0, &down, &unit);
  return printerResolution(across, down,
                           unit == IPP_RES_PER_CM ? ResolutionUnit::DotsPerCentimetre
                                                  : ResolutionUnit::DotsPerInch);
}

} // namespace

std::optional<PrinterResolution> cupsDefaultResolution(const QString& destination) {
  // Qt names an instance "queue/instance"; the PPD belongs to the queue.
  const QByteArray queue = destination.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  const QByteArray instance = destination.section(QLatin1Char('/'), 1).toLocal8Bit();
  if (queue.isEmpty())
    return std::nullopt;
  const std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(
      CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData()));
  if (!dest)
    return std::nullopt;
  std::optional<PrinterResolution> resolution;
  if (ppdDefaultResolution(queue.constData(), resolution))
    return resolution;
  return ippDefaultResolution(dest.get());
}

std::optional<PrinterResolution> cupsPrinterResolution(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
    return std::nullopt;
  return cupsDefaultResolution(printer.printerName());
}

} // namespace lantavue
