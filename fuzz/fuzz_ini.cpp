// Reads arbitrary bytes as an INI file and checks that saving it unchanged, once its sections
// have been read, gives back the same bytes. Then reads them as a playlist file, writes a
// playlist of arbitrary names over them and checks that it reads back as written: same folder
// and position, and the entries in order, names that are exactly equal sharing the first one's
// place and the last one's check mark, every other entry (names that differ only in case too)
// in its own.
#include "core/base/error.h"
#include "core/files/ini_file.h"
#include "core/files/text_encoding.h"
#include "core/playlist/playlist_file.h"
#include "tests/support/scratch_folder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lantavue;

// Text handed to the playlist is UTF-8; other bytes are taken as Windows-1252 to make it so.
std::string asUtf8(std::string text) {
  return isValidUtf8(text) ? text : windows1252ToUtf8(text);
}

std::vector<PlaylistEntry> collapsed(const std::vector<PlaylistEntry>& entries) {
  std::vector<PlaylistEntry> out;
  for (const PlaylistEntry& entry : entries) {
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const PlaylistEntry& e) { return e.Name == entry.Name; });
    if (same == out.end())
      out.push_back(entry);
    else
      same->Checked = entry.Checked;
  }
  return out;
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void mismatch(const char* what, const std::string& wrote, const std::string& read) {
  std::fprintf(stderr, "%s differs: wrote \"%s\", read \"%s\"\n", what, wrote.c_str(),
               read.c_str());
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string bytes = input.ConsumeRandomLengthString();
  PlaylistContents contents;
  contents.Folder = asUtf8(input.ConsumeRandomLengthString());
  contents.Position = input.ConsumeIntegral<std::int32_t>();
  while (input.remaining_bytes() > 0) {
    const std::string name = asUtf8(input.ConsumeRandomLengthString());
    contents.addEntry(name, input.ConsumeBool());
  }

  // A folder of each input's own, gone when the input is done (libFuzzer may end the process
  // without exit handlers). Run with TMPDIR=/dev/shm so the saves' flushes to disk cost nothing.
  const test::ScratchFolder folder;
  const std::string path = folder.write("list.ini", bytes);
  {
    // Every section the playlist uses is split into lines first, so the save writes lines as
    // well as untouched text. Only UTF-16 in big-endian order comes back otherwise: as
    // UTF-16LE, as Windows writes it.
    const IniFile ini(path);
    for (const char* section : {"PlaylistFolder", "PlayCount", "Playlist"})
      ini.keys(section);
    ini.save();
    if (!bytes.starts_with("\xFE\xFF") && bytesOf(path) != bytes)
      mismatch("File saved unchanged", bytes, bytesOf(path));
  }
  ReadPlaylist(path);

  // A folder holding a line break cannot be stored and must be refused, unless it opens with a
  // quote: that one is written in the quoted form, line breaks encoded.
  const bool storable = contents.Folder.find_first_of("\r\n") == std::string::npos ||
                        contents.Folder.starts_with('"');
  try {
    WritePlaylist(path, contents);
  } catch (const LantavueError&) {
    if (storable)
      std::abort();
    return 0;
  }
  if (!storable)
    std::abort();

  const PlaylistContents read = ReadPlaylist(path);
  if (read.Folder != contents.Folder)
    mismatch("Folder", contents.Folder, read.Folder);
  if (read.Position != contents.Position)
    mismatch("Position", std::to_string(contents.Position), std::to_string(read.Position));
  const std::vector<PlaylistEntry> expected = collapsed(contents.Entries);
  if (read.Entries.size() != expected.size())
    mismatch("Entry count", std::to_string(expected.size()), std::to_string(read.Entries.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (read.Entries[i].Name != expected[i].Name)
      mismatch("Name", std::string(expected[i].Name), std::string(read.Entries[i].Name));
    if (read.Entries[i].Checked != expected[i].Checked)
      mismatch(("Check mark of " + std::string(expected[i].Name)).c_str(),
               expected[i].Checked ? "1" : "0", read.Entries[i].Checked ? "1" : "0");
  }
  return 0;
}
