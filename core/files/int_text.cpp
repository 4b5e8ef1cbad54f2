#include "core/files/int_text.h"

#include <limits>

namespace lantavue {

namespace {

// Strips a hex prefix; false when the text has none.
bool stripHexPrefix(std::string_view& text, HexPrefixes prefixes) {
  const auto strip = [&text](std::string_view prefix) {
    if (!text.starts_with(prefix))
      return false;
    text.remove_prefix(prefix.size());
    return true;
  };
  return strip("$") || strip("0x") || strip("0X") ||
         (prefixes == HexPrefixes::DollarOr0xOrX && (strip("x") || strip("X")));
}

std::optional<std::uint32_t> parseHex(std::string_view digits) {
  if (digits.empty() || digits.size() > 8)
    return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = hexDigitValue(c);
    if (digit < 0)
      return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The magnitude of a decimal number, or nullopt past 2^31 (the most a negative
// 32-bit number can take).
std::optional<std::int64_t> parseDecimal(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31)
      return std::nullopt;
  }
  return value;
}

} // namespace

std::optional<std::int32_t> parseIniInteger(std::string_view text, HexPrefixes prefixes) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // "0" alone is decimal zero; only "0x"/"0X" starts a hex number.
  if (stripHexPrefix(text, prefixes)) {
    const auto bits = parseHex(text);
    if (!bits)
      return std::nullopt;
    // Negating the bit pattern wraps the way the 32-bit value does.
    return static_cast<std::int32_t>(negative ? 0u - *bits : *bits);
  }
  const auto magnitude = parseDecimal(text);
  if (!magnitude)
    return std::nullopt;
  const std::int64_t value = negative ? -*magnitude : *magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::int32_t readIniInteger(std::string_view text, std::int32_t fallback, HexPrefixes prefixes) {
  return parseIniInteger(text, prefixes).value_or(fallback);
}

} // namespace lantavue
