#include "core/playlist/playlist_file.h"

#include "core/files/ini_file.h"
#include "core/files/int_text.h"
#include "core/playlist/playlist_names.h"

#include <memory>
#include <optional>

namespace lantavue {

namespace {

constexpr std::string_view kFolderSection = "PlaylistFolder";
constexpr std::string_view kFolderKey = "Folder";
constexpr std::string_view kCountSection = "PlayCount";
constexpr std::string_view kCountKey = "Count";
constexpr std::string_view kListSection = "Playlist";

// Each entry gets a key of its own: the name itself where it can stand as one, else a quoted
// form that no earlier key matches without regard to case (Linux names may differ only in
// case). Only an entry named exactly as an earlier one shares that one's key.
void writeEntry(IniFile& ini, const PlaylistEntry& entry) {
  const std::string_view mark = entry.Checked ? "1" : "0";
  for (const Escapes escapes : {Escapes::Specials, Escapes::Capitals, Escapes::Letters}) {
    const bool plain = escapes == Escapes::Specials && standsAsKey(entry.Name);
    const std::string quoted = plain ? std::string() : quotedName(entry.Name, escapes);
    const std::optional<std::string> existing =
        ini.addKey(kListSection, plain ? entry.Name : std::string_view(quoted), mark);
    if (!existing)
      return;
    if (nameOfKey(*existing) == entry.Name)
      return ini.writeString(kListSection, *existing, mark);
  }
}

} // namespace

PlaylistContents ReadPlaylist(const std::string& path) {
  const auto ini = std::make_shared<const IniFile>(path);
  PlaylistContents contents;
  contents.Folder = nameOfKey(ini->readString(kFolderSection, kFolderKey, ""));
  contents.Position =
      readIniInteger(ini->readString(kCountSection, kCountKey, ""), 0, HexPrefixes::DollarOr0x);
  // Names that stand in the file as they are stay where they were read, the file's text kept
  // with the contents; only quoted or decoded ones are copied.
  ini->visitKeys(kListSection, [&](std::string_view key, std::string_view value) {
    const bool checked = readIniInteger(value, 0, HexPrefixes::DollarOr0x) != 0;
    if (isQuotedKey(key))
      contents.addEntry(nameOfKey(key), checked);
    else if (ini->textIsUtf8())
      contents.Entries.push_back({key, checked});
    else
      contents.addEntry(key, checked);
  });
  contents.Names->hold(ini);
  return contents;
}

// The list goes at the end of the file, in its new order, so an entry that left it leaves no
// key behind.
void WritePlaylist(const std::string& path, const PlaylistContents& contents) {
  IniFile ini(path);
  ini.writeString(kFolderSection, kFolderKey, folderValue(contents.Folder));
  ini.writeInteger(kCountSection, kCountKey, contents.Position);
  ini.eraseSection(kListSection);
  for (const PlaylistEntry& entry : contents.Entries)
    writeEntry(ini, entry);
  ini.save();
}

} // namespace lantavue
