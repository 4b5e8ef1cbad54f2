#include "playlist/playlist_file.h"

#include "platform/ini_file.h"
#include "platform/int_text.h"

#include <algorithm>
#include <string_view>

namespace lantavue {

namespace {

constexpr std::string_view kFolderSection = "PlaylistFolder";
constexpr std::string_view kFolderKey = "Folder";
constexpr std::string_view kCountSection = "PlayCount";
constexpr std::string_view kCountKey = "Count";
constexpr std::string_view kListSection = "Playlist";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Names an INI key cannot hold as they stand. Windows file names never contain '"',
// so a quoted key can only be one of ours.
bool needsQuoting(std::string_view name) {
  const auto unfit = [](char c) { return c == '=' || c == '\r' || c == '\n'; };
  return name.empty() || name.front() == '[' || name.front() == ';' || name.front() == '"' ||
         isBlank(name.front()) || isBlank(name.back()) ||
         std::any_of(name.begin(), name.end(), unfit);
}

// '%' is escaped too, so decoding gives back exactly the name.
std::string quoteName(std::string_view name) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string key = "\"";
  for (char c : name) {
    if (c == '%' || c == '=' || c == '"' || c == '\r' || c == '\n') {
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

std::string unquoteName(std::string_view key) {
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

std::string keyForName(std::string_view name) {
  return needsQuoting(name) ? quoteName(name) : std::string(name);
}

std::string nameForKey(std::string key) {
  const bool quoted = key.size() >= 2 && key.front() == '"' && key.back() == '"';
  return quoted ? unquoteName(key) : key;
}

} // namespace

PlaylistContents ReadPlaylist(const std::string& path) {
  const IniFile ini(path);
  PlaylistContents contents;
  contents.Folder = ini.readString(kFolderSection, kFolderKey, "");
  contents.Position = ini.readInteger(kCountSection, kCountKey, 0);
  std::vector<std::string> keys = ini.keys(kListSection);
  contents.Entries.reserve(keys.size());
  for (std::string& key : keys) {
    const bool checked = ini.readInteger(kListSection, key, 0) != 0;
    contents.Entries.push_back({nameForKey(std::move(key)), checked});
  }
  return contents;
}

void WritePlaylist(const std::string& path, const PlaylistContents& contents) {
  IniFile ini(path);
  ini.writeString(kFolderSection, kFolderKey, contents.Folder);
  ini.writeInteger(kCountSection, kCountKey, contents.Position);
  // Erasing first puts the list, in its new order, at the end of the file.
  ini.eraseSection(kListSection);
  for (const PlaylistEntry& entry : contents.Entries)
    ini.writeBool(kListSection, keyForName(entry.Name), entry.Checked);
  ini.save();
}

} // namespace lantavue
