#pragma once

#include <string>
#include <string_view>

namespace lantavue {

// Letter case of names and extensions as Windows file systems and profile files compare them:
// only the ASCII capitals A-Z and small letters a-z pair up. Never the C library's tolower,
// which follows the user's locale (a Turkish locale does not lower "I" to "i").

constexpr char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string text) {
  for (char& c : text)
    c = lowerAscii(c);
  return text;
}

constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i]))
      return false;
  }
  return true;
}

} // namespace lantavue
