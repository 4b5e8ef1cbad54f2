#include "core/files/text_encoding.h"

#include <array>
#include <cstdint>

namespace lantavue {

namespace {

// The characters of Windows-1252 bytes 0x80..0x9F; the rest of the code page is
// Latin-1, whose bytes equal their code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one character at `pos` and moves past it; nullopt on a malformed sequence.
// Surrogates are malformed unless `allowSurrogates`, which reads back what appendUtf8
// made of a lone one.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos,
                                      bool allowSurrogates = false) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length;
  char32_t c;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - pos < length)
    return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80)
      return std::nullopt;
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (isSurrogate(c) && !allowSurrogates))
    return std::nullopt;
  pos += length;
  return c;
}

std::optional<char> windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c)
      return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

} // namespace

bool isValidUtf8(std::string_view text) {
  return validUtf8Prefix(text) == text.size();
}

std::size_t validUtf8Prefix(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<std::uint8_t>(text[pos]) < 0x80)
      ++pos;
    else if (!nextCodePoint(text, pos))
      break;
  }
  return pos;
}

std::string windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto b = static_cast<std::uint8_t>(ch);
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
  }
  return out;
}

std::optional<std::string> utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = nextCodePoint(text, pos);
    if (!c)
      return std::nullopt;
    const auto b = windows1252Byte(*c);
    if (!b)
      return std::nullopt;
    out += *b;
  }
  return out;
}

std::string utf16ToUtf8(std::string_view bytes, ByteOrder order) {
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    return order == ByteOrder::LittleEndian ? first | second << 8 : first << 8 | second;
  };
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t c = unitAt(2 * i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
      const char32_t low = unitAt(2 * i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    appendUtf8(out, c);
  }
  if (bytes.size() % 2 != 0)
    appendUtf8(out, 0xFFFD);
  return out;
}

std::string utf8ToUtf16Le(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  const auto appendUnit = [&out](char32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = nextCodePoint(text, pos, true);
    if (!c) {
      appendUnit(0xFFFD);
      ++pos;
    } else if (*c >= 0x10000) {
      appendUnit(0xD800 + ((*c - 0x10000) >> 10));
      appendUnit(0xDC00 + ((*c - 0x10000) & 0x3FF));
    } else {
      appendUnit(*c);
    }
  }
  return out;
}

std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& pos) {
  return nextCodePoint(text, pos);
}

} // namespace lantavue
