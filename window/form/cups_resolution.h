#pragma once

#include "core/edit/printer_resolution.h"

#include <functional>
#include <optional>

class QPrinter;
class QString;

namespace lantavue {

// Tells a printer's own resolution, or nothing where that cannot be told. The program asks
// CUPS (cupsPrinterResolution); tests give a fixed answer.
using PrinterResolutionSource = std::function<std::optional<PrinterResolution>(const QPrinter&)>;

// The default resolution of a CUPS destination ("queue" or "queue/instance"): its PPD's
// DefaultResolution for a queue with a PPD, otherwise its IPP printer-resolution-default.
// Nothing for a name CUPS does not know or a destination that says neither.
std::optional<PrinterResolution> cupsDefaultResolution(const QString& destination);

// The chosen printer's default resolution from CUPS; nothing when the printer writes to a file,
// which has no dots of its own.
std::optional<PrinterResolution> cupsPrinterResolution(const QPrinter& printer);

} // namespace lantavue
