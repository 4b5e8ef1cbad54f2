#include "core/playlist/playlist_file.h"

#include "core/base/error.h"
#include "core/files/ini_file.h"
#include "core/files/text_encoding.h"
#include "core/show/folder_scan.h"
#include "support/core_files.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <ostream>
#include <unistd.h>

namespace lantavue {

bool operator==(const PlaylistEntry& a, const PlaylistEntry& b) {
  return a.Name == b.Name && a.Checked == b.Checked;
}
void PrintTo(const PlaylistEntry& e, std::ostream* out) {
  *out << "{\"" << e.Name << "\", " << (e.Checked ? "checked" : "unchecked") << "}";
}

namespace {

using lantavue::test::throwsMessage;

class PlaylistFileTest : public ::testing::Test {
protected:
  std::string path() const { return folder_.file("list.ini"); }
  std::string withContent(const std::string& bytes) const {
    return folder_.write("list.ini", bytes);
  }
  std::string content() const { return test::readBytes(path()); }

  test::ScratchFolder folder_;
};

TEST_F(PlaylistFileTest, NewFileHoldsFolderCountAndListInThatOrder) {
  const PlaylistContents contents{
      "/home/me/pictures",
      3,
      {{"a.jpg", true}, {"~b.jpg", false}, {"+c.png", true}, {"%d.bmp", false}}};
  WritePlaylist(path(), contents);
  EXPECT_EQ(content(), "[PlaylistFolder]\r\n"
                       "Folder=/home/me/pictures\r\n"
                       "[PlayCount]\r\n"
                       "Count=3\r\n"
                       "[Playlist]\r\n"
                       "a.jpg=1\r\n"
                       "~b.jpg=0\r\n"
                       "+c.png=1\r\n"
                       "%d.bmp=0\r\n");
  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Folder, contents.Folder);
  EXPECT_EQ(read.Position, 3);
  EXPECT_EQ(read.Entries, contents.Entries);
}

// Names read from the file point into its text, which the contents keep (and copies share); in
// a file that is not UTF-8 they are decoded copies. Either way they outlive the read.
TEST_F(PlaylistFileTest, NamesOutliveTheReadAndTheContentsTheyCameIn) {
  for (const std::string bytes : {"[Playlist]\r\ncaf\xC3\xA9.jpg=1\r\n\"%41\"=0\r\n",
                                  "[Playlist]\r\ncaf\xE9.jpg=1\r\n\"%41\"=0\r\n"}) {
    withContent(bytes);
    std::vector<PlaylistEntry> entries;
    PlaylistContents kept;
    {
      const PlaylistContents read = ReadPlaylist(path());
      kept = read;
      entries = read.Entries;
    }
    withContent("[Playlist]\r\nother=1\r\n");
    const std::vector<PlaylistEntry> expected = {{"caf\xC3\xA9.jpg", true}, {"A", false}};
    EXPECT_EQ(kept.Entries, expected);
    EXPECT_EQ(entries, expected); // views into the text `kept` shares
  }
}

TEST_F(PlaylistFileTest, MissingFileGivesDefaults) {
  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Folder, "");
  EXPECT_EQ(read.Position, 0);
  EXPECT_TRUE(read.Entries.empty());
}

TEST_F(PlaylistFileTest, SavingOverAFileMovesOnlyTheListToTheEnd) {
  withContent("; mine\r\n"
              "[Playlist]\r\n"
              "old.jpg=1\r\n"
              "[Extra]\r\n"
              "hand=added\r\n"
              "[PlayCount]\r\n"
              "Count=1\r\n"
              "Note=keep\r\n"
              "[PlaylistFolder]\r\n"
              "Folder=/old\r\n");
  WritePlaylist(path(), {"/new", 5, {{"new.jpg", true}, {"other.jpg", false}}});
  EXPECT_EQ(content(), "; mine\r\n"
                       "[Extra]\r\n"
                       "hand=added\r\n"
                       "[PlayCount]\r\n"
                       "Count=5\r\n"
                       "Note=keep\r\n"
                       "[PlaylistFolder]\r\n"
                       "Folder=/new\r\n"
                       "[Playlist]\r\n"
                       "new.jpg=1\r\n"
                       "other.jpg=0\r\n");
}

TEST_F(PlaylistFileTest, EmptyListLeavesNoListSection) {
  WritePlaylist(path(), {"/f", 0, {{"a.jpg", true}}});
  WritePlaylist(path(), {"/f", 0, {}});
  EXPECT_EQ(content(), "[PlaylistFolder]\r\nFolder=/f\r\n[PlayCount]\r\nCount=0\r\n");
  EXPECT_TRUE(ReadPlaylist(path()).Entries.empty());
}

TEST_F(PlaylistFileTest, FolderWithNamesDifferingInCaseKeepsEveryEntryAndCheckMark) {
  test::ScratchFolder pictures;
  for (const char* name : {"Photo.bmp", "photo.bmp", "PHOTO.bmp", "other.bmp"})
    pictures.write(name, "BM");
  const std::vector<std::string> names = listPictureFiles(pictures.path());
  std::vector<PlaylistEntry> entries;
  bool checked = false;
  for (const std::string& name : names)
    entries.push_back({name, checked = !checked});
  ASSERT_EQ(entries.size(), 4u);

  WritePlaylist(path(), {pictures.path(), 1, entries});
  EXPECT_EQ(ReadPlaylist(path()).Entries, entries);
  WritePlaylist(path(), ReadPlaylist(path()));
  EXPECT_EQ(ReadPlaylist(path()).Entries, entries);
}

TEST_F(PlaylistFileTest, ACaseCollisionTakesTheQuotedFormWithCapitalsEncoded) {
  WritePlaylist(path(), {"", 0, {{"Photo.bmp", true}, {"photo.bmp", false}, {"PHOTO.BMP", true}}});
  EXPECT_EQ(content(), "[PlaylistFolder]\r\n"
                       "Folder=\r\n"
                       "[PlayCount]\r\n"
                       "Count=0\r\n"
                       "[Playlist]\r\n"
                       "Photo.bmp=1\r\n"
                       "\"photo.bmp\"=0\r\n"
                       "\"%50%48%4F%54%4F.%42%4D%50\"=1\r\n");
}

TEST_F(PlaylistFileTest, EntriesShareAKeyOnlyWhenTheirNamesAreEqual) {
  const std::vector<std::vector<PlaylistEntry>> lists = {
      // Quoted names keep their capitals, so a second collision needs every letter encoded.
      {{"=A.jpg", true}, {"=a.jpg", false}, {"\"photo", true}, {"\"PHOTO", false}},
      {{"a.jpg", false}, {"\"a.jpg\"", true}, {"A.jpg", true}, {"\"A.JPG\"", false}},
      {{";x", true}, {";X", false}, {"[y]", false}, {"[Y]", true}}};
  for (const std::vector<PlaylistEntry>& entries : lists) {
    WritePlaylist(path(), {"", 0, entries});
    EXPECT_EQ(ReadPlaylist(path()).Entries, entries);
  }
  WritePlaylist(path(), {"", 0, {{"same.jpg", false}, {"b.jpg", true}, {"same.jpg", true}}});
  EXPECT_EQ(ReadPlaylist(path()).Entries,
            (std::vector<PlaylistEntry>{{"same.jpg", true}, {"b.jpg", true}}));
}

// A long list saved over one like it, with such names all through it, and read back.
TEST_F(PlaylistFileTest, ALongListKeepsEveryEntryThroughSavesOverItself) {
  PlaylistContents contents{"/f", 0, {}};
  for (int i = 0; i < 30000; ++i) {
    const std::string number = std::to_string(i);
    contents.addEntry("Photo" + number + ".bmp", i % 2 == 0);
    if (i % 97 == 0)
      contents.addEntry("photo" + number + ".BMP", true);
    if (i % 101 == 0)
      contents.addEntry("\"q" + number, false);
  }
  for (int round = 0; round < 2; ++round) {
    WritePlaylist(path(), contents);
    EXPECT_EQ(ReadPlaylist(path()).Entries, contents.Entries);
  }
}

// The process's peak resident memory in MiB since the last reset, which starts it afresh at
// what the process holds now.
double peakMiB(bool reset = false) {
  if (reset)
    std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:"))
      return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// No file name is that long, but a playlist may say anything: a name of 64 MB reads whole, in
// time and memory that follow the file's size (measured against a name a quarter as long, so
// that the build's own speed does not count), leaving the window room to list it.
TEST_F(PlaylistFileTest, ANameOfAnyLengthReadsWholeInTimeAndMemoryOfTheFile) {
  struct Cost {
    double seconds = 1e9;
    double mebibytes = 1e9;
  };
  // The least of two reads of a list whose first name is that long, with a '[' and an '='.
  const auto readLongName = [this](std::size_t length, PlaylistContents& read) {
    {
      std::string name(length, 'n');
      name[length / 2] = '[';
      name[length / 3] = '=';
      withContent("[PlaylistFolder]\r\nFolder=/f\r\n[Playlist]\r\n" + name + "=1\r\nb.jpg=0\r\n");
    }
    Cost cost;
    for (int round = 0; round < 2; ++round) {
      read = PlaylistContents();
      const double before = peakMiB(true);
      const auto started = std::chrono::steady_clock::now();
      read = ReadPlaylist(path());
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      cost.seconds = std::min(cost.seconds, took.count());
      cost.mebibytes = std::min(cost.mebibytes, peakMiB() - before);
    }
    return cost;
  };
  // Large blocks come fresh from the system for both sizes, as in a first read; by default the
  // C library would keep the smaller one's memory for the next.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  constexpr std::size_t kLength = std::size_t{64} << 20;
  PlaylistContents read;
  const Cost quarter = readLongName(kLength / 4, read);
  const Cost whole = readLongName(kLength, read);
  ASSERT_EQ(read.Entries.size(), 2u);
  const std::string_view name = read.Entries[0].Name;
  EXPECT_EQ(name.size(), kLength / 3);
  EXPECT_EQ(std::count(name.begin(), name.end(), 'n'), static_cast<long>(kLength / 3));
  EXPECT_FALSE(read.Entries[0].Checked); // the value starts after the first '='
  EXPECT_EQ(read.Entries[1], (PlaylistEntry{"b.jpg", false}));
  // Four times the file: about four times the cost, where a scan per line or a copy per step
  // would give sixteen.
  EXPECT_LT(whole.seconds, 6 * quarter.seconds) << quarter.seconds;
  EXPECT_LT(whole.mebibytes, 6 * quarter.mebibytes) << quarter.mebibytes;
  EXPECT_GT(whole.mebibytes, 60); // the file's text is held, and counted
}

// A name of a gigabyte (a sparse file: its bytes are zeros) reads without harm.
TEST_F(PlaylistFileTest, ANameOfAGigabyteReads) {
  constexpr off_t kLength = off_t{1} << 30;
  const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string head = "[Playlist]\r\n";
  const std::string tail = "=1\r\n";
  EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(head.size()) + kLength),
            static_cast<ssize_t>(tail.size()));
  ::close(fd);
  const PlaylistContents read = ReadPlaylist(path());
  ASSERT_EQ(read.Entries.size(), 1u);
  EXPECT_EQ(read.Entries[0].Name.size(), static_cast<std::size_t>(kLength));
  EXPECT_EQ(read.Entries[0].Name.find_first_not_of('\0'), std::string_view::npos);
  EXPECT_TRUE(read.Entries[0].Checked);
}

TEST_F(PlaylistFileTest, CheckMarksAndCountFollowTheIntegerRule) {
  withContent("[playcount]\n"
              "count=-3\n"
              "[PLAYLIST]\n"
              "one=1\ntwo=2\nminus=-1\nhex=0x1\nzero=0\nempty=\nyes=yes\ntrue=true\nbarex=x1\n"
              "[playlistfolder]\n"
              "folder= /f \n");
  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Folder, "/f");
  EXPECT_EQ(read.Position, -3);
  EXPECT_EQ(read.Entries, (std::vector<PlaylistEntry>{{"one", true},
                                                      {"two", true},
                                                      {"minus", true},
                                                      {"hex", true},
                                                      {"zero", false},
                                                      {"empty", false},
                                                      {"yes", false},
                                                      {"true", false},
                                                      {"barex", false}}));

  // Hexadecimal only after "$" or "0x"; a bare "x" is no number here.
  for (const auto& [count, position] : {std::pair{"abc", 0},
                                        {"12", 12},
                                        {"$10", 16},
                                        {"0X10", 16},
                                        {"x10", 0},
                                        {"X10", 0},
                                        {"", 0}}) {
    withContent(std::string("[PlayCount]\nCount=") + count + "\n");
    EXPECT_EQ(ReadPlaylist(path()).Position, position) << count;
  }
}

TEST_F(PlaylistFileTest, WindowsWrittenFileReadsAndWritesBackUnchanged) {
  const std::string windowsFile = "[PlaylistFolder]\r\n"
                                  "Folder=C:\\Bilder\\Sommer\r\n"
                                  "[PlayCount]\r\n"
                                  "Count=2\r\n"
                                  "[Playlist]\r\n"
                                  "\xC4pfel.jpg=1\r\n"
                                  "m\xFC"
                                  "de.png=0\r\n"
                                  "~caf\xE9.bmp=1\r\n";
  withContent(windowsFile);
  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Folder, "C:\\Bilder\\Sommer");
  EXPECT_EQ(read.Position, 2);
  EXPECT_EQ(read.Entries, (std::vector<PlaylistEntry>{
                              {"Äpfel.jpg", true}, {"müde.png", false}, {"~café.bmp", true}}));
  WritePlaylist(path(), read);
  EXPECT_EQ(content(), windowsFile);
}

TEST_F(PlaylistFileTest, Utf16FileAsWindowsWritesItReadsAndWritesBackUnchanged) {
  std::string windowsFile = "\xFF\xFE";
  for (const char16_t unit : std::u16string_view(u"[PlaylistFolder]\r\nFolder=C:\\B\u00E4der\r\n"
                                                 u"[PlayCount]\r\nCount=1\r\n"
                                                 u"[Playlist]\r\n\u65E5.jpg=1\r\n~b.png=0\r\n")) {
    windowsFile += static_cast<char>(unit & 0xFF);
    windowsFile += static_cast<char>(unit >> 8);
  }
  withContent(windowsFile);
  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Folder, "C:\\Bäder");
  EXPECT_EQ(read.Position, 1);
  EXPECT_EQ(read.Entries, (std::vector<PlaylistEntry>{{"日.jpg", true}, {"~b.png", false}}));
  WritePlaylist(path(), read);
  EXPECT_EQ(content(), windowsFile);
}

TEST_F(PlaylistFileTest, NamesNoKeyCanHoldRoundTripAndKeepTheFileWhole) {
  const std::vector<PlaylistEntry> entries = {{"a=b.jpg", true},
                                              {"line\nbreak.jpg", false},
                                              {"cr\rname.jpg", true},
                                              {"[bracket].jpg", false},
                                              {";semi.jpg", true},
                                              {"\"quoted\".jpg", false},
                                              {" lead.jpg", true},
                                              {"trail.jpg ", false},
                                              {"\ttab.jpg", true},
                                              {"\"", false},
                                              {"", true},
                                              {"%3D stays.jpg", false},
                                              {"%\"=\r\n", true},
                                              {"ünï=code.jpg", false},
                                              {"plain.jpg", true}};
  WritePlaylist(path(), {"/f", 7, entries});

  const PlaylistContents read = ReadPlaylist(path());
  EXPECT_EQ(read.Entries, entries);
  EXPECT_EQ(read.Folder, "/f");
  EXPECT_EQ(read.Position, 7);
  const IniFile ini(path());
  EXPECT_EQ(ini.keys("Playlist").size(), entries.size());
  EXPECT_EQ(ini.keys("PlaylistFolder"), std::vector<std::string>{"Folder"});
}

// Linux names are bytes: a name that is not UTF-8 is kept in the quoted form with its bytes
// above ASCII encoded, so the file stays UTF-8 and every other name reads as written.
TEST_F(PlaylistFileTest, NamesThatAreNotUtf8RoundTripAndTheFileStaysUtf8) {
  const std::vector<PlaylistEntry> entries = {
      {"\xE9t\xE9.bmp", true}, {"caf\xC3\xA9.jpg", false},      {"~\xC9T\xC9.bmp", false},
      {"\xE9t\xE9.BMP", true}, {"half \xC3 of=\xA9.png", true}, {"\xFF", false}};
  WritePlaylist(path(), {"/m\xE9"
                         "dia/\"x\"",
                         0, entries});
  EXPECT_TRUE(isValidUtf8(content()));
  EXPECT_EQ(ReadPlaylist(path()).Folder, "/m\xE9"
                                         "dia/\"x\"");
  EXPECT_NE(content().find("\r\n\"%E9t%E9.bmp\"=1\r\n"), std::string::npos) << content();
  EXPECT_NE(content().find("\r\ncaf\xC3\xA9.jpg=0\r\n"), std::string::npos) << content();
  EXPECT_EQ(ReadPlaylist(path()).Entries, entries);
  // Saved again over itself, as the next Save Playlist does.
  WritePlaylist(path(), ReadPlaylist(path()));
  EXPECT_EQ(ReadPlaylist(path()).Entries, entries);

  // A folder in quotes, as a Windows program may write it, reads without them; one whose name
  // begins with a quote is written so that it keeps its own.
  for (const auto& [written, read] :
       {std::pair{"\"C:\\Pics\"", "C:\\Pics"}, {"/plain", "/plain"}}) {
    withContent(std::string("[PlaylistFolder]\r\nFolder=") + written + "\r\n");
    EXPECT_EQ(ReadPlaylist(path()).Folder, read) << written;
  }
  WritePlaylist(path(), {"\"x\"", 0, {}});
  EXPECT_EQ(ReadPlaylist(path()).Folder, "\"x\"");
}

// A folder that cannot be stored is refused, as well as a target that cannot be written;
// either way the old file stays as it was.
TEST_F(PlaylistFileTest, WriteFailureThrowsTheUserMessage) {
  const std::string old = "[Playlist]\r\nold.jpg=1\r\n";
  withContent(old);
  const std::string missing = folder_.file("no/list.ini");
  for (const auto& [target, folder] :
       {std::pair{missing, std::string("/f")}, {path(), std::string("/line\nbreak")}}) {
    EXPECT_TRUE(throwsMessage(
        [&] {
          WritePlaylist(target, {folder, 0, {{"a.jpg", true}}});
        },
        "Unable to write to " + target))
        << target;
  }
  EXPECT_EQ(content(), old);
}

} // namespace
} // namespace lantavue
