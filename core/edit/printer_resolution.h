#pragma once

#include <optional>
#include <string_view>

namespace lantavue {

// A printer's dots per inch across and down the page. A printer given in dots per centimetre
// keeps its exact figure (118 dpcm is 299.72 dpi), so the page comes out at its real size.
struct PrinterResolution {
  double across = 0;
  double down = 0;
  friend bool operator==(const PrinterResolution&, const PrinterResolution&) = default;
};

enum class ResolutionUnit { DotsPerInch, DotsPerCentimetre };

// The resolution from its two figures, as IPP gives them; nothing unless both are positive and
// the horizontal one, in dots per inch, fits Qt's whole-number resolution.
std::optional<PrinterResolution> printerResolution(int across, int down, ResolutionUnit unit);

// A PPD resolution keyword: "300dpi", "600x300dpi", or the same in dots per centimetre
// ("118dpcm", "236x118dpcm"). Nothing for any other text.
std::optional<PrinterResolution> parseResolutionKeyword(std::string_view keyword);

} // namespace lantavue
