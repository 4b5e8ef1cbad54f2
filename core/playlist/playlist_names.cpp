#include "core/playlist/playlist_names.h"

#include "core/files/ini_file.h"
#include "core/files/int_text.h"
#include "core/files/text_encoding.h"

namespace lantavue {

namespace {

bool escaped(char c, Escapes escapes) {
  if (c == '%' || c == '=' || c == '"' || c == '\r' || c == '\n')
    return true;
  const bool capital = c >= 'A' && c <= 'Z';
  const bool small = c >= 'a' && c <= 'z';
  return (escapes != Escapes::Specials && capital) || (escapes == Escapes::Letters && small);
}

} // namespace

bool standsAsKey(std::string_view name) {
  return IniFile::canBeKey(name) && name.front() != '"' && isValidUtf8(name);
}

std::string quotedName(std::string_view name, Escapes escapes) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  // The bytes of a name that is not UTF-8 are all encoded, so the key is plain ASCII.
  const bool encodeHighBytes = !isValidUtf8(name);
  std::string key = "\"";
  for (const char c : name) {
    if (escaped(c, escapes) || (encodeHighBytes && static_cast<unsigned char>(c) >= 0x80)) {
      key += '%';
      key += kHexDigits[static_cast<unsigned char>(c) >> 4];
      key += kHexDigits[static_cast<unsigned char>(c) & 0xF];
    } else {
      key += c;
    }
  }
  key += '"';
  return key;
}

bool isQuotedKey(std::string_view key) {
  return key.size() >= 2 && key.front() == '"' && key.back() == '"';
}

std::string nameOfKey(std::string_view key) {
  if (!isQuotedKey(key))
    return std::string(key);
  key = key.substr(1, key.size() - 2);
  std::string name;
  name.reserve(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '%' && i + 2 < key.size() && hexDigitValue(key[i + 1]) >= 0 &&
        hexDigitValue(key[i + 2]) >= 0) {
      name += static_cast<char>(hexDigitValue(key[i + 1]) * 16 + hexDigitValue(key[i + 2]));
      i += 2;
    } else {
      name += key[i];
    }
  }
  return name;
}

std::string folderValue(std::string_view folder) {
  const bool quote = !isValidUtf8(folder) || folder.starts_with('"');
  return quote ? quotedName(folder, Escapes::Specials) : std::string(folder);
}

} // namespace lantavue
