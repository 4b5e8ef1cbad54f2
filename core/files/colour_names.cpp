#include "core/files/colour_names.h"

#include "core/base/ascii_case.h"
#include "core/base/error.h"
#include "core/files/int_text.h"

#include <array>
#include <cstdio>

namespace lantavue {

namespace {

struct ColourName {
  std::uint32_t value;
  std::string_view name;
};

constexpr std::uint32_t systemColour(std::uint32_t index) {
  return 0xFF000000u | index;
}

// The first entry whose value matches names a colour; no value appears twice.
constexpr std::array<ColourName, 52> kColourNames = {{
    {0x00000000, "clBlack"},
    {0x00000080, "clMaroon"},
    {0x00008000, "clGreen"},
    {0x00008080, "clOlive"},
    {0x00800000, "clNavy"},
    {0x00800080, "clPurple"},
    {0x00808000, "clTeal"},
    {0x00808080, "clGray"},
    {0x00C0C0C0, "clSilver"},
    {0x000000FF, "clRed"},
    {0x0000FF00, "clLime"},
    {0x0000FFFF, "clYellow"},
    {0x00FF0000, "clBlue"},
    {0x00FF00FF, "clFuchsia"},
    {0x00FFFF00, "clAqua"},
    {0x00FFFFFF, "clWhite"},
    {0x00C0DCC0, "clMoneyGreen"},
    {0x00F0CAA6, "clSkyBlue"},
    {0x00F0FBFF, "clCream"},
    {0x00A4A0A0, "clMedGray"},
    {systemColour(10), "clActiveBorder"},
    {systemColour(2), "clActiveCaption"},
    {systemColour(12), "clAppWorkSpace"},
    {systemColour(1), "clBackground"},
    {systemColour(15), "clBtnFace"},
    {systemColour(20), "clBtnHighlight"},
    {systemColour(16), "clBtnShadow"},
    {systemColour(18), "clBtnText"},
    {systemColour(9), "clCaptionText"},
    {clDefault, "clDefault"},
    {systemColour(27), "clGradientActiveCaption"},
    {systemColour(28), "clGradientInactiveCaption"},
    {systemColour(17), "clGrayText"},
    {systemColour(13), "clHighlight"},
    {systemColour(14), "clHighlightText"},
    {systemColour(26), "clHotLight"},
    {systemColour(11), "clInactiveBorder"},
    {systemColour(3), "clInactiveCaption"},
    {systemColour(19), "clInactiveCaptionText"},
    {systemColour(24), "clInfoBk"},
    {systemColour(23), "clInfoText"},
    {systemColour(4), "clMenu"},
    {systemColour(30), "clMenuBar"},
    {systemColour(29), "clMenuHighlight"},
    {systemColour(7), "clMenuText"},
    {clNone, "clNone"},
    {systemColour(0), "clScrollBar"},
    {systemColour(21), "cl3DDkShadow"},
    {systemColour(22), "cl3DLight"},
    {systemColour(5), "clWindow"},
    {systemColour(6), "clWindowFrame"},
    {systemColour(8), "clWindowText"},
}};

// The Windows default scheme, by system colour index (25 is unused and reads black).
constexpr std::array<Rgb, 31> kSystemColours = {{
    {0xC8, 0xC8, 0xC8}, // COLOR_SCROLLBAR
    {0x00, 0x00, 0x00}, // COLOR_BACKGROUND
    {0x99, 0xB4, 0xD1}, // COLOR_ACTIVECAPTION
    {0xBF, 0xCD, 0xDB}, // COLOR_INACTIVECAPTION
    {0xF0, 0xF0, 0xF0}, // COLOR_MENU
    {0xFF, 0xFF, 0xFF}, // COLOR_WINDOW
    {0x64, 0x64, 0x64}, // COLOR_WINDOWFRAME
    {0x00, 0x00, 0x00}, // COLOR_MENUTEXT
    {0x00, 0x00, 0x00}, // COLOR_WINDOWTEXT
    {0x00, 0x00, 0x00}, // COLOR_CAPTIONTEXT
    {0xB4, 0xB4, 0xB4}, // COLOR_ACTIVEBORDER
    {0xF4, 0xF7, 0xFC}, // COLOR_INACTIVEBORDER
    {0xAB, 0xAB, 0xAB}, // COLOR_APPWORKSPACE
    {0x00, 0x78, 0xD7}, // COLOR_HIGHLIGHT
    {0xFF, 0xFF, 0xFF}, // COLOR_HIGHLIGHTTEXT
    {0xF0, 0xF0, 0xF0}, // COLOR_BTNFACE
    {0xA0, 0xA0, 0xA0}, // COLOR_BTNSHADOW
    {0x6D, 0x6D, 0x6D}, // COLOR_GRAYTEXT
    {0x00, 0x00, 0x00}, // COLOR_BTNTEXT
    {0x00, 0x00, 0x00}, // COLOR_INACTIVECAPTIONTEXT
    {0xFF, 0xFF, 0xFF}, // COLOR_BTNHIGHLIGHT
    {0x69, 0x69, 0x69}, // COLOR_3DDKSHADOW
    {0xE3, 0xE3, 0xE3}, // COLOR_3DLIGHT
    {0x00, 0x00, 0x00}, // COLOR_INFOTEXT
    {0xFF, 0xFF, 0xE1}, // COLOR_INFOBK
    {0x00, 0x00, 0x00}, // unused
    {0x00, 0x66, 0xCC}, // COLOR_HOTLIGHT
    {0xB9, 0xD1, 0xEA}, // COLOR_GRADIENTACTIVECAPTION
    {0xD7, 0xE4, 0xF2}, // COLOR_GRADIENTINACTIVECAPTION
    {0x33, 0x99, 0xFF}, // COLOR_MENUHILIGHT
    {0xF0, 0xF0, 0xF0}, // COLOR_MENUBAR
}};

constexpr std::size_t kWindowIndex = 5;

} // namespace

std::string colourToString(std::uint32_t colour) {
  for (const ColourName& entry : kColourNames) {
    if (entry.value == colour)
      return std::string(entry.name);
  }
  char text[10];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
  return text;
}

std::uint32_t stringToColour(std::string_view text) {
  for (const ColourName& entry : kColourNames) {
    if (equalIgnoringAsciiCase(entry.name, text))
      return entry.value;
  }
  if (const auto value = parseIniInteger(text))
    return static_cast<std::uint32_t>(*value);
  throw LantavueError("'" + std::string(text) + "' is not a valid integer value");
}

Rgb colourToRgb(std::uint32_t colour) {
  if (colour == clDefault)
    return kSystemColours[kWindowIndex];
  if (colour == clNone)
    return {0xFF, 0xFF, 0xFF};
  if ((colour & 0xFF000000u) == 0xFF000000u) {
    const std::uint32_t index = colour & 0x00FFFFFFu;
    return index < kSystemColours.size() ? kSystemColours[index] : Rgb{0, 0, 0};
  }
  return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour >> 16)};
}

std::uint32_t rgbToColour(Rgb rgb) {
  return std::uint32_t{rgb.r} | (std::uint32_t{rgb.g} << 8) | (std::uint32_t{rgb.b} << 16);
}

} // namespace lantavue
