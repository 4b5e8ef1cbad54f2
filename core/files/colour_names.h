#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lantavue {

// A colour as the settings file stores it: 0x00BBGGRR for a plain colour (red in the
// lowest byte), 0xFF0000nn for Windows system colour nn, or one of the two markers below.
constexpr std::uint32_t clDefault = 0x20000000;
constexpr std::uint32_t clNone = 0x1FFFFFFF;
constexpr std::uint32_t clAppWorkSpace = 0xFF00000C;

// The colour's name ("clRed", "clAppWorkSpace") when it has one, else "$" and eight
// upper-case hex digits ("$00A0B0C0").
std::string colourToString(std::uint32_t colour);

// A name, in any case, or an integer by the rule of int_text.h. Throws
// LantavueError("'<text>' is not a valid integer value") for anything else.
std::uint32_t stringToColour(std::string_view text);

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour as shown: system colours take the Windows default scheme (an unknown
// index is black); clDefault is the window colour and clNone white.
Rgb colourToRgb(std::uint32_t colour);
std::uint32_t rgbToColour(Rgb rgb);

} // namespace lantavue
