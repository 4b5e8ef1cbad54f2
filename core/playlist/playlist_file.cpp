#include "core/playlist/playlist_file.h"

#include "core/files/ini_file.h"
#include "core/files/int_text.h"
#include "core/files/side_task.h"
#include "core/files/text_encoding.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lantavue {

namespace {

constexpr std::string_view kFolderSection = "PlaylistFolder";
constexpr std::string_view kFolderKey = "Folder";
constexpr std::string_view kCountSection = "PlayCount";
constexpr std::string_view kCountKey = "Count";
constexpr std::string_view kListSection = "Playlist";

// The key of a name that can stand as one as it is: nearly every name. Windows file names
// never contain '"', so a quoted key can only be one of ours. A name that is not UTF-8 (Linux
// names are bytes) is quoted too: the file's text stays UTF-8.
std::optional<IniFile::KeyName> plainKey(std::string_view name) {
  std::optional<IniFile::KeyName> key = IniFile::KeyName::of(name);
  if (key && (name.front() == '"' || (!key->isAscii() && !isValidUtf8(name))))
    key.reset();
  return key;
}

// What the quoted form escapes beyond '%' (so decoding gives back exactly the name), '=',
// '"', CR and LF. A name whose key would match an earlier one's but for case escapes its
// capitals; should that still match (a quoted key keeps capitals), every letter.
enum class Escapes { Specials, Capitals, Letters };

bool escaped(char c, Escapes escapes) {
  if (c == '%' || c == '=' || c == '"' || c == '\r' || c == '\n')
    return true;
  const bool capital = c >= 'A' && c <= 'Z';
  const bool small = c >= 'a' && c <= 'z';
  return (escapes != Escapes::Specials && capital) || (escapes == Escapes::Letters && small);
}

std::string quoteName(std::string_view name, Escapes escapes) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  // The bytes of a name that is not UTF-8 are all encoded, so the key is plain ASCII.
  const bool encodeHighBytes = !isValidUtf8(name);
  std::string key = "\"";
  for (char c : name) {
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

bool isQuotedKey(std::string_view key) {
  return key.size() >= 2 && key.front() == '"' && key.back() == '"';
}

std::string nameForKey(std::string_view key) {
  return isQuotedKey(key) ? unquoteName(key) : std::string(key);
}

// A folder that is not UTF-8 takes the quoted form too, quotes included in the value (the
// reader strips one pair), so it can neither turn the file into another encoding nor be
// taken for a folder written in quotes.
std::string folderValue(const std::string& folder) {
  const bool quote = !isValidUtf8(folder) || (!folder.empty() && folder.front() == '"');
  return quote ? quoteName(folder, Escapes::Specials) : folder;
}

// Each entry gets a key of its own: the name itself where it can stand as one, else a
// quoted form that no earlier key matches without regard to case (Linux names may differ
// only in case). Only an entry named exactly as an earlier one shares that one's key.
// `value` is its check mark. Kept out of the list's loop, which adds the usual name itself.
[[gnu::noinline]] void writeEntry(IniFile::SectionWriter& list, const PlaylistEntry& entry,
                                  const IniFile::SectionWriter::Value& value) {
  for (const Escapes escapes : {Escapes::Specials, Escapes::Capitals, Escapes::Letters}) {
    std::string quoted;
    std::optional<IniFile::KeyName> key;
    if (escapes == Escapes::Specials)
      key = plainKey(entry.Name);
    if (!key)
      key = IniFile::KeyName::of(quoted = quoteName(entry.Name, escapes));
    const std::optional<std::string> existing = list.add(key.value(), value);
    if (!existing)
      return;
    if (nameForKey(*existing) == entry.Name)
      return list.write(*existing, value.text());
  }
}

} // namespace

PlaylistContents ReadPlaylist(const std::string& path) {
  const auto ini = std::make_shared<const IniFile>(path);
  PlaylistContents contents;
  contents.Folder = nameForKey(ini->readString(kFolderSection, kFolderKey, ""));
  contents.Position =
      readIniInteger(ini->readString(kCountSection, kCountKey, ""), 0, HexPrefixes::DollarOr0x);
  contents.Entries.reserve(ini->lineCount(kListSection));
  // Names that stand in the file as they are stay where they were read, the file's text kept
  // with the contents; only quoted or re-encoded ones are copied.
  const bool viewsLast = ini->textIsUtf8();
  ini->visitKeys(kListSection, [&](std::string_view key, std::string_view value) {
    // Check marks are written "0" or "1"; anything else takes the integer rule.
    const bool checked = value.size() == 1 && (value[0] == '0' || value[0] == '1')
                             ? value[0] == '1'
                             : readIniInteger(value, 0, HexPrefixes::DollarOr0x) != 0;
    if (isQuotedKey(key))
      contents.addEntry(unquoteName(key), checked);
    else if (viewsLast)
      contents.Entries.push_back({key, checked});
    else
      contents.addEntry(key, checked);
  });
  if (viewsLast)
    contents.Names->hold(ini);
  return contents;
}

void WritePlaylist(const std::string& path, const PlaylistContents& contents) {
  const std::vector<PlaylistEntry>& entries = contents.Entries;
  // The old file is read and its list erased on a second thread while the names are checked
  // and hashed here, as many as there is time for; the rest are as they are added. The file is
  // on the heap: on this thread's stack it would share cache lines with the keys being made.
  std::unique_ptr<IniFile> opened;
  SideTask opening([&] {
    IniFile& ini = *(opened = std::make_unique<IniFile>(path));
    ini.writeString(kFolderSection, kFolderKey, folderValue(contents.Folder));
    ini.writeInteger(kCountSection, kCountKey, contents.Position);
    ini.eraseSection(kListSection);
  });
  constexpr std::size_t kRun = 16;
  std::vector<std::optional<IniFile::KeyName>> keys;
  keys.reserve(entries.size());
  std::size_t ahead = 0; // bytes of the list's lines: the name, "=", the check mark, CR LF
  while (keys.size() < entries.size() && !opening.done()) {
    const std::size_t end = std::min(keys.size() + kRun * 16, entries.size());
    for (std::size_t i = keys.size(); i < end; ++i) {
      keys.push_back(plainKey(entries[i].Name));
      ahead += entries[i].Name.size() + 4;
    }
  }
  for (std::size_t i = keys.size(); i < entries.size(); ++i)
    ahead += entries[i].Name.size() + 4;
  opening.finish();

  // The list goes at the end of the file, in its new order.
  opened->rewriteSectionAndSave(kListSection, {entries.size(), ahead}, [&](auto& list) {
    const IniFile::SectionWriter::Value marks[] = {list.value("0"), list.value("1")};
    const std::size_t ready = keys.size();
    keys.resize(entries.size());
    // The keys of a run are found and the memory they go to asked for before any is added, so
    // the cache misses of a long list overlap rather than follow one another.
    for (std::size_t start = 0; start < entries.size(); start += kRun) {
      const std::size_t end = std::min(start + kRun, entries.size());
      for (std::size_t i = start; i < end; ++i) {
        if (i >= ready)
          keys[i] = plainKey(entries[i].Name);
        if (keys[i])
          list.prefetch(*keys[i]);
      }
      for (std::size_t i = start; i < end; ++i) {
        // Nearly every entry: its own name, new to the list.
        const IniFile::SectionWriter::Value& mark = marks[entries[i].Checked];
        if (!keys[i] || list.add(*keys[i], mark))
          writeEntry(list, entries[i], mark);
      }
    }
  });
}

} // namespace lantavue
