#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lantavue {

// Which prefixes open hexadecimal digits: "$", "0x" and "0X" in the playlist file; the
// settings file also takes a bare "x" or "X".
enum class HexPrefixes : bool { DollarOr0x, DollarOr0xOrX };

// The integer text the settings and playlist files hold: an optional '+' or '-',
// then decimal digits, or up to eight hexadecimal digits after one of the prefixes.
// Hex digits give the 32-bit pattern ($FFFFFFFF is -1) and the sign applies after
// (-$1E is -30). Blanks are not accepted; the INI layer trims values already.
std::optional<std::int32_t> parseIniInteger(std::string_view text,
                                            HexPrefixes prefixes = HexPrefixes::DollarOr0xOrX);

// parseIniInteger, or the fallback when the text is no such integer.
std::int32_t readIniInteger(std::string_view text, std::int32_t fallback,
                            HexPrefixes prefixes = HexPrefixes::DollarOr0xOrX);

// The value of one hexadecimal digit in either case, or -1.
int hexDigitValue(char c);

} // namespace lantavue
