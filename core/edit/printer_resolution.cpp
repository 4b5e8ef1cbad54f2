#include "core/edit/printer_resolution.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lantavue {

namespace {

constexpr double kCentimetresPerInch = 2.54;

// A run of decimal digits at the start of `text`, taken off it; nothing for no digits or a
// figure past int.
std::optional<int> takeNumber(std::string_view& text) {
  if (text.empty() || text.front() < '0' || text.front() > '9')
    return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc())
    return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

} // namespace

std::optional<PrinterResolution> printerResolution(int across, int down, ResolutionUnit unit) {
  if (across <= 0 || down <= 0)
    return std::nullopt;
  const double perInch = unit == ResolutionUnit::DotsPerCentimetre ? kCentimetresPerInch : 1.0;
  const PrinterResolution resolution{across * perInch, down * perInch};
  // The printer is set to the whole number nearest its horizontal figure.
  if (std::lround(resolution.across) > std::numeric_limits<int>::max())
    return std::nullopt;
  return resolution;
}

std::optional<PrinterResolution> parseResolutionKeyword(std::string_view keyword) {
  const std::optional<int> across = takeNumber(keyword);
  if (!across)
    return std::nullopt;
  std::optional<int> down = across;
  if (keyword.starts_with('x')) {
    keyword.remove_prefix(1);
    down = takeNumber(keyword);
    if (!down)
      return std::nullopt;
  }
  if (keyword == "dpi")
    return printerResolution(*across, *down, ResolutionUnit::DotsPerInch);
  if (keyword == "dpcm")
    return printerResolution(*across, *down, ResolutionUnit::DotsPerCentimetre);
  return std::nullopt;
}

} // namespace lantavue
