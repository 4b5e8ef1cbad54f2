#include "core/files/ini_file.h"

#include "core/base/error.h"
#include "core/files/atomic_file.h"
#include "support/core_files.h"
#include "support/expect_error.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace lantavue {
namespace {

using lantavue::test::throwsMessage;

namespace fs = std::filesystem;
using namespace std::string_literals;

class IniFileTest : public ::testing::Test {
protected:
  std::string file(const std::string& name) const { return folder_.file(name); }

  std::string withContent(const std::string& bytes, const std::string& name = "test.ini") const {
    return folder_.write(name, bytes);
  }

  static std::string contentOf(const std::string& path) { return test::readBytes(path); }

  // Writes one key into the file and returns the bytes saved.
  std::string afterWrite(const std::string& bytes, const std::string& section,
                         const std::string& key, const std::string& value) {
    IniFile ini(withContent(bytes));
    ini.writeString(section, key, value);
    ini.save();
    return contentOf(ini.path());
  }

  test::ScratchFolder folder_;
};

TEST_F(IniFileTest, ReadsTrimmedValuesAndDropsOneQuotePair) {
  const IniFile ini(withContent("[Main]\r\n"
                                "  Name \t=  some value \t\r\n"
                                "quoted=\"  kept blanks \"\r\n"
                                "lonequote=\"\r\n"
                                "empty=\r\n"
                                "twoequals=a=b\r\n"));
  EXPECT_EQ(ini.value("Main", "Name"), "some value");
  EXPECT_EQ(ini.value("Main", "quoted"), "  kept blanks ");
  EXPECT_EQ(ini.value("Main", "lonequote"), "\"");
  EXPECT_EQ(ini.value("Main", "empty"), "");
  EXPECT_EQ(ini.value("Main", "twoequals"), "a=b");
  EXPECT_EQ(ini.value("Main", "missing"), std::nullopt);
  EXPECT_EQ(ini.value("Other", "Name"), std::nullopt);
}

TEST_F(IniFileTest, OnlyKeyLinesInsideASectionAreKeys) {
  // The first '=' of a line counts.
  const std::string path = withContent("before=1\n"
                                       "[S]\n"
                                       "no equals sign\n"
                                       ";comment=1\n"
                                       "  ;indented=1\n"
                                       "=no name\n"
                                       "real=1\n"
                                       "x\nk=v\n"
                                       "a longer name here=a=b\r\n"
                                       "last=end");
  const std::vector<std::string> keys = {"real", "k", "a longer name here", "last"};
  const IniFile listedFirst(path); // keys listed before any value is read
  EXPECT_EQ(listedFirst.keys("S"), keys);
  const IniFile readFirst(path); // values read first
  EXPECT_EQ(readFirst.value("S", "a longer name here"), "a=b");
  EXPECT_EQ(readFirst.value("S", "k"), "v");
  EXPECT_EQ(readFirst.value("S", "last"), "end");
  EXPECT_EQ(readFirst.keys("S"), keys);
  EXPECT_EQ(readFirst.value("S", "before"), std::nullopt);
  EXPECT_EQ(readFirst.value("S", ";comment"), std::nullopt);
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndTheFirstOccurrenceCounts) {
  const IniFile ini(withContent("[Alpha]\n"
                                "Key=first\n"
                                "KEY=second\n"
                                "other=1\n"
                                "[beta]\n"
                                "x=1\n"
                                "[ALPHA]\n"
                                "key=third\n"
                                "late=1\n"));
  EXPECT_EQ(ini.value("alpha", "kEy"), "first");
  EXPECT_EQ(ini.value("ALPHA", "late"), std::nullopt);
  EXPECT_EQ(ini.keys("aLpHa"), (std::vector<std::string>{"Key", "other"}));
  EXPECT_EQ(ini.value("BETA", "X"), "1");
}

TEST_F(IniFileTest, NumbersAndFlagsFollowTheIntegerRule) {
  IniFile ini(withContent("[S]\nhex=$1E\nneg=-3\nword=yes\ntwo=2\nzero=0\n"));
  EXPECT_EQ(ini.readInteger("S", "hex", 7), 30);
  EXPECT_EQ(ini.readInteger("S", "neg", 7), -3);
  EXPECT_EQ(ini.readInteger("S", "word", 7), 7);
  EXPECT_EQ(ini.readInteger("S", "missing", 7), 7);
  EXPECT_TRUE(ini.readBool("S", "two", false));
  EXPECT_TRUE(ini.readBool("S", "neg", false));
  EXPECT_FALSE(ini.readBool("S", "zero", true));
  EXPECT_TRUE(ini.readBool("S", "word", true));
  EXPECT_FALSE(ini.readBool("S", "word", false));
  EXPECT_EQ(ini.readString("S", "missing", "fallback"), "fallback");

  ini.writeInteger("S", "neg", -2147483647 - 1);
  ini.writeBool("S", "two", false);
  ini.writeBool("S", "zero", true);
  EXPECT_EQ(ini.value("S", "neg"), "-2147483648");
  EXPECT_EQ(ini.value("S", "two"), "0");
  EXPECT_EQ(ini.value("S", "zero"), "1");
}

struct WriteCase {
  const char* what;
  std::string before;
  std::string section, key, value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.what;
}

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatIsWritten) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(afterWrite(c.before, c.section, c.key, c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"replaces the line where it stands, keeping its spelling and terminator",
                  "; top\n[A]\n  Key = old \nnext=1\n", "a", "KEY", "new",
                  "; top\n[A]\nKey=new\nnext=1\n"},
        WriteCase{"replaces only the first of duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k",
                  "3", "[A]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"adds a key after the last key, before trailing blanks and comments",
                  "[A]\r\na=1\r\n\r\n; about B\r\n[B]\r\nb=1\r\n", "A", "new", "2",
                  "[A]\r\na=1\r\nnew=2\r\n\r\n; about B\r\n[B]\r\nb=1\r\n"},
        WriteCase{"adds a key straight after a header without keys", "[A]\r\n\r\n[B]\r\n", "A", "k",
                  "v", "[A]\r\nk=v\r\n\r\n[B]\r\n"},
        WriteCase{"adds to the first occurrence of a repeated section", "[A]\na=1\n[B]\n[a]\nz=1\n",
                  "A", "k", "v", "[A]\na=1\nk=v\r\n[B]\n[a]\nz=1\n"},
        WriteCase{"adds a missing section at the end", "[A]\r\na=1\r\n", "New", "k", "v",
                  "[A]\r\na=1\r\n[New]\r\nk=v\r\n"},
        WriteCase{"ends an unterminated last line before adding", "[A]\na=1", "B", "k", "v",
                  "[A]\na=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"ends an unterminated last key line before adding", "[A]\na=1", "A", "k", "v",
                  "[A]\na=1\r\nk=v\r\n"},
        WriteCase{"keeps an unterminated line unterminated when replacing it", "[A]\na=1", "A", "a",
                  "2", "[A]\na=2"},
        WriteCase{"starts an empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        WriteCase{"quotes a value reading would trim", "", "S", "k", " padded ",
                  "[S]\r\nk=\" padded \"\r\n"},
        WriteCase{"quotes a value reading would unquote", "", "S", "k", "\"q\"",
                  "[S]\r\nk=\"\"q\"\"\r\n"},
        WriteCase{"keeps a UTF-8 byte order mark", "\xEF\xBB\xBF[S]\na=1\n", "S", "a", "2",
                  "\xEF\xBB\xBF[S]\na=2\n"},
        WriteCase{"keeps odd bytes of other lines", "\0x\tjunk\r\r\n[S]\n\xFF\xFE\n"s, "S", "k",
                  "v", "\0x\tjunk\r\r\n[S]\nk=v\r\n\xFF\xFE\n"s}));

TEST_F(IniFileTest, WrittenValuesReadBackAsGiven) {
  IniFile ini(file("new.ini"));
  const std::vector<std::string> values = {" padded ", "\"q\"", "\"", "", "tab\tinside", "ünï"};
  for (std::size_t i = 0; i < values.size(); ++i)
    ini.writeString("S", "k" + std::to_string(i), values[i]);
  ini.save();
  const IniFile reread(ini.path());
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(reread.value("S", "k" + std::to_string(i)), values[i]);
}

TEST_F(IniFileTest, ManyKeysStayFoundThroughGrowthAndAReread) {
  IniFile ini(file("many.ini"));
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i)
    names.push_back("Key" + std::to_string(i * 7919 % 5000));
  for (std::size_t i = 0; i < names.size(); ++i)
    ini.writeInteger("List", names[i], static_cast<std::int32_t>(i));
  ini.writeString("List", "KEY0", "replaced");
  ini.save();

  const IniFile reread(ini.path());
  EXPECT_EQ(reread.keys("list"), names);
  EXPECT_EQ(reread.value("LIST", "key0"), "replaced");
  for (std::size_t i = 1; i < names.size(); ++i)
    ASSERT_EQ(reread.readInteger("List", "kEy" + names[i].substr(3), -1), static_cast<int>(i));
}

// A list with far more (short) names than its length suggests and each name repeated in
// capitals further on: every name once, with its first value.
TEST_F(IniFileTest, ListOfShortNamesReadsEachNameOnceWithItsFirstValue) {
  constexpr int kNames = 40000;
  std::string bytes = "[List]\n";
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i) {
    names.push_back("k" + std::to_string(i));
    bytes += names.back() + "=" + std::to_string(i) + "\n";
  }
  for (int i = kNames - 1; i >= 0; --i)
    bytes += "K" + std::to_string(i) + "=\n";
  const IniFile ini(withContent(bytes));
  std::vector<std::string> visited;
  ini.visitKeys("List", [&](std::string_view name, std::string_view value) {
    visited.emplace_back(name);
    EXPECT_EQ(value, name.substr(1)) << name;
  });
  EXPECT_EQ(visited, names);
}

TEST_F(IniFileTest, NamesAndValuesTheFileCannotHoldAreRefused) {
  IniFile ini(file("new.ini"));
  for (const char* key : {"", "a=b", "a\nb", "a\rb", "[a", ";a", " a", "a\t",
                          "a name longer than a word = here", "the name ends in a break\r"})
    EXPECT_THROW(ini.writeString("S", key, "v"), std::invalid_argument) << key;
  // Bytes next to the refused ones, or equal to them but for the top bit, are fine.
  ini.writeString("S", "a long name <with> \x8D\x8A\xBD in it, \x0C\x0B<>", "v");
  for (const char* section : {"", "a]b", "a\nb", " a"})
    EXPECT_THROW(ini.writeString(section, "k", "v"), std::invalid_argument) << section;
  EXPECT_TRUE(throwsMessage([&] { ini.writeString("S", "k", "two\nlines"); },
                            "Unable to write to " + ini.path()));
  EXPECT_EQ(ini.keys("S"),
            std::vector<std::string>{"a long name <with> \x8D\x8A\xBD in it, \x0C\x0B<>"});
}

TEST_F(IniFileTest, EraseRemovesHeadersAndKeysOfEveryOccurrence) {
  // A section is held whole until it is used; erasing must not depend on that.
  for (const bool readFirst : {false, true}) {
    IniFile ini(withContent("; top\n"
                            "[A]\n"
                            "a=1\n"
                            "; inside A\n"
                            "b=2\n"
                            "[B]\n"
                            "b=1\n"
                            "[a]\n"
                            "c=3\n"
                            "; end of a\n"
                            "d=4"));
    if (readFirst)
      EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"a", "b"}));
    ini.eraseSection("a");
    EXPECT_EQ(ini.value("A", "a"), std::nullopt);
    EXPECT_TRUE(ini.keys("A").empty());
    ini.writeString("A", "new", "1");
    ini.writeString("B", "b2", "2");
    ini.save();
    EXPECT_EQ(contentOf(ini.path()), "; top\n"
                                     "; inside A\n"
                                     "[B]\n"
                                     "b=1\n"
                                     "b2=2\r\n"
                                     "; end of a\n"
                                     "[A]\r\n"
                                     "new=1\r\n")
        << (readFirst ? "read first" : "erased unread");
  }
}

// Erasing keeps exactly the lines that are no keys, whether the section was read before or not,
// after a first line of any length.
TEST_F(IniFileTest, EraseKeepsTheOtherLinesOfAnyShape) {
  struct Line {
    std::string bytes;
    bool key;
  };
  const std::string longName(70, 'n');
  const std::vector<Line> lines = {
      {"name=value\n", true},    {"  spaced = v\r\n", true},
      {"\tname=v\n", true},      {"; comment = x\n", false},
      {"=no name\n", false},     {"   \n", false},
      {"\r\n", false},           {"\n", false},
      {"no sign here\n", false}, {longName + "=v\r\n", true},
      {longName + "\n", false},  {"v=" + longName + "\n", true},
      {" ;=x\n", false},         {"\r=x\n", true},
      {"last=1", true},
  };
  for (std::size_t shift = 0; shift < 64; ++shift) {
    for (const bool readFirst : {false, true}) {
      std::string body = "p=" + std::string(shift, 'x') + "\n";
      std::string kept;
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        body += lines[i].bytes;
        kept += lines[i].key ? "" : lines[i].bytes;
      }
      // The section's last line, a key or not, before another section or unended at the end.
      for (const bool lastIsKey : {true, false}) {
        const std::string last = lastIsKey ? lines.back().bytes : "; end=x";
        const std::string lastKept = lastIsKey ? "" : last;
        for (const bool atEnd : {false, true}) {
          IniFile ini(withContent(atEnd ? "[M]\nm=1\n[L]\n" + body + last
                                        : "[L]\n" + body + last + "\n[M]\nm=1\n"));
          if (readFirst)
            ini.keys("L");
          ini.eraseSection("L");
          ini.save();
          ASSERT_EQ(contentOf(ini.path()),
                    atEnd ? "[M]\nm=1\n" + kept + lastKept
                          : kept + (lastIsKey ? "" : last + "\n") + "[M]\nm=1\n")
              << shift << (readFirst ? " read first" : " erased unread")
              << (atEnd ? " at end" : "");
        }
      }
    }
  }
}

TEST_F(IniFileTest, RewrittenSectionGoesToTheEndWithItsNewKeysInOrder) {
  IniFile ini(withContent("[L]\nold=1\n; kept\n[Other]\nx=1\n"));
  ini.eraseSection("L");
  std::vector<std::optional<std::string>> added;
  // Far more keys than the section's first index holds, so it grows as they come.
  for (int i = 0; i < 3000; ++i)
    added.push_back(ini.addKey("l", "k" + std::to_string(i), "0"));
  added.push_back(ini.addKey("L", "K7", "1")); // the key k7 holds it already
  ini.writeString("L", "K8", " long value ");  // replaced where it stands, quoted, longer
  ini.writeString("l", "k9", "2");             // the same length, replaced where it stands
  ini.writeString("L", "new", "3");            // added at the end
  EXPECT_EQ(added[3000], "k7");
  EXPECT_EQ(std::count(added.begin(), added.end(), std::nullopt), 3000);
  ini.save();
  const std::string saved = contentOf(ini.path());
  EXPECT_TRUE(saved.starts_with("; kept\n[Other]\nx=1\n[l]\r\nk0=0\r\n")) << saved.substr(0, 60);
  EXPECT_NE(saved.find("\r\nk7=0\r\nk8=\" long value \"\r\nk9=2\r\nk10=0\r\n"), std::string::npos);
  EXPECT_TRUE(saved.ends_with("\r\nk2999=0\r\nnew=3\r\n"));
  const IniFile reread(ini.path());
  EXPECT_EQ(reread.keys("L").size(), 3001u);
  EXPECT_EQ(reread.value("L", "K8"), " long value ");
}

TEST_F(IniFileTest, ErasedSectionWithoutNewKeysLeavesNoSection) {
  IniFile ini(withContent("[L]\na=1\n[M]\nb=2\n"));
  ini.eraseSection("L");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "[M]\nb=2\n");
}

TEST_F(IniFileTest, RewriteOfAWindows1252FileBecomesUtf8WhenAKeyNeedsIt) {
  IniFile ini(withContent("[S]\r\ncaf\xE9=1\r\n[L]\r\nx=1\r\n"));
  ini.eraseSection("L");
  ini.addKey("L", "Café", "1");
  ini.addKey("L", "日本", "2");                    // not in Windows-1252: the file turns UTF-8
  EXPECT_EQ(ini.addKey("L", "CAFé", "3"), "Café"); // the earlier key, found in its new bytes
  ini.writeString("L", "café", "long");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "[S]\r\ncafé=1\r\n[L]\r\nCafé=long\r\n日本=2\r\n");
}

// Turning a file into UTF-8 indexes its headers again, past blank lines and lines of blanks that
// are no headers, and every section is found where it was.
TEST_F(IniFileTest, AConvertedFileKeepsItsSectionsPastBlankLines) {
  // Blank lines before the first header and as the whole of [B], which stays unread and ends the
  // file: nothing after it may be taken for the rest of a name.
  IniFile ini(withContent("\r\n[A]\r\nk=caf\xE9\r\n[a]\r\nx=2\r\n[B]\r\n\r\n"));
  ini.writeString("A", "j", "\xE6\x97\xA5"); // not in Windows-1252: the file turns UTF-8
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "\r\n[A]\r\nk=caf\xC3\xA9\r\nj=\xE6\x97\xA5\r\n[a]\r\nx=2\r\n"
                                   "[B]\r\n\r\n");
  ini.writeString("B", "c", "2");
  EXPECT_EQ(ini.value("b", "C"), "2");
  EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"k", "j"}));
}

// Keys and values written while the file was Windows-1252 go on as UTF-8 once a key has
// turned it so.
TEST_F(IniFileTest, WrittenTextFollowsTheFileIntoUtf8) {
  IniFile ini(withContent("[S]\r\nk=caf\xE9\r\n[L]\r\nx=1\r\n"));
  ini.eraseSection("L");
  ini.addKey("L", "a", "\xC3\xA9t\xC3\xA9");
  ini.addKey("L", "\xE6\x97\xA5", "2"); // not in Windows-1252
  ini.addKey("L", "b", "\xC3\xA9t\xC3\xA9");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "[S]\r\nk=caf\xC3\xA9\r\n[L]\r\na=\xC3\xA9t\xC3\xA9\r\n"
                                   "\xE6\x97\xA5=2\r\nb=\xC3\xA9t\xC3\xA9\r\n");
}

// What a key may be as it stands, however long the name.
TEST(IniKeyNameTest, NamesThatCannotStandAsKeysAreRefused) {
  const std::string longName(40, 'n');
  for (const std::string bad : {""s, " a"s, "a\t"s, "[a"s, ";a"s, "a=b"s, "a\rb"s, "a\nb"s,
                                longName + "=" + longName, longName + "\n"})
    EXPECT_FALSE(IniFile::canBeKey(bad)) << bad;
  for (const std::string good :
       {"a"s, "a b"s, "a;b"s, "a[b]"s, "\"quoted\""s, longName, longName + "\xC3\xA9"})
    EXPECT_TRUE(IniFile::canBeKey(good)) << good;
}

TEST_F(IniFileTest, ASavedFileReadsOnAndSavesAgain) {
  // A save writes the lines from wherever they lie and leaves them there, whether a changed
  // line is as short as the first size or far longer than the file, as the second.
  for (const std::size_t grown : {std::size_t{40}, std::size_t{100000}}) {
    const std::string before = "\xEF\xBB\xBF; top\r\n[A]\r\nfirst=1\r\nmiddle=keep\r\n"
                               "[B]\r\nlast=a long value\r\nend=1";
    IniFile ini(withContent(before));
    ini.writeString("A", "first", std::string(grown, 'x'));
    ini.writeString("B", "last", "s");
    ini.save();
    EXPECT_EQ(ini.value("A", "middle"), "keep");
    EXPECT_EQ(ini.value("B", "end"), "1");
    ini.writeString("A", "added", "2");
    ini.writeString("C", "new", "3");
    ini.save();
    EXPECT_EQ(contentOf(ini.path()),
              "\xEF\xBB\xBF; top\r\n[A]\r\nfirst=" + std::string(grown, 'x') +
                  "\r\nmiddle=keep\r\nadded=2\r\n[B]\r\nlast=s\r\nend=1\r\n"
                  "[C]\r\nnew=3\r\n")
        << grown;
  }
}

// A large file of many sections reads, changes and saves like any other.
TEST_F(IniFileTest, LargeFileKeepsEveryOtherByteThroughASave) {
  std::string before = "\xEF\xBB\xBF";
  for (int section = 0; before.size() < (std::size_t{17} << 20); ++section) {
    before += "[S" + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 20; ++key)
      before += "Key" + std::to_string(key) + "=value " + std::to_string(section) + "\r\n";
    if (section == 20000)
      before += "[Own]\r\nA=1\r\nB=two\r\n";
  }
  before += "[S0]\r\nKey0=repeated";
  IniFile ini(withContent(before));
  EXPECT_EQ(ini.value("own", "b"), "two");
  EXPECT_EQ(ini.value("S0", "Key0"), "value 0");
  ini.writeString("Own", "B", "a longer value");
  ini.writeString("Own", "C", "3");
  ini.writeString("S1", "Key1", "x");
  ini.save();

  std::string after = before;
  after.replace(after.find("B=two"), 5, "B=a longer value\r\nC=3");
  after.replace(after.find("Key1=value 1\r\n"), 12, "Key1=x");
  EXPECT_EQ(contentOf(ini.path()), after);
  EXPECT_EQ(ini.value("Own", "C"), "3");
  EXPECT_EQ(IniFile(ini.path()).value("S19999", "Key19"), "value 19999");
}

TEST_F(IniFileTest, LineEndingsAndByteOrderMarkReadAlike) {
  for (const std::string& bytes :
       {std::string("[S]\nk=v\nn=1\n"), std::string("[S]\r\nk=v\r\nn=1\r\n"),
        std::string("\xEF\xBB\xBF[S]\r\nk=v\r\nn=1"), std::string("[S]\r\nk=v\nn=1\r")}) {
    const IniFile ini(withContent(bytes));
    EXPECT_EQ(ini.value("S", "k"), "v");
    EXPECT_EQ(ini.value("S", "n"), "1");
  }
}

// Each file also as one of over a megabyte.
const std::string kLongComment = "; " + std::string(std::size_t{1} << 20, 'x') + "\r\n";

TEST_F(IniFileTest, Windows1252FileReadsAsUtf8AndStaysInItsCodePage) {
  for (const std::string& tail : {std::string(), kLongComment}) {
    const std::string original = "[S]\r\n"
                                 "caf\xE9=\x80 5\r\n"
                                 "; \xE0 propos\r\n" +
                                 tail;
    IniFile ini(withContent(original));
    EXPECT_EQ(ini.keys("S"), std::vector<std::string>{"café"});
    EXPECT_EQ(ini.value("S", "CAFÉ"), std::nullopt); // only ASCII letters fold
    EXPECT_EQ(ini.value("S", "café"), "€ 5");

    ini.writeString("S", "naïve", "Œuvre");
    ini.save();
    EXPECT_EQ(contentOf(ini.path()), "[S]\r\n"
                                     "caf\xE9=\x80 5\r\n"
                                     "na\xEF"
                                     "ve=\x8C"
                                     "uvre\r\n"
                                     "; \xE0 propos\r\n" +
                                         tail)
        << tail.size();
  }
}

TEST_F(IniFileTest, Windows1252FileBecomesUtf8WhenNewTextNeedsIt) {
  IniFile ini(withContent("[S]\r\ncaf\xE9=1\r\n"));
  ini.writeString("S", "name", "日本");
  EXPECT_EQ(ini.value("S", "café"), "1");
  ini.writeString("S", "CAFé", "2");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "[S]\r\ncafé=2\r\nname=日本\r\n");
  EXPECT_EQ(IniFile(ini.path()).value("S", "café"), "2");
}

TEST_F(IniFileTest, Windows1252FileThatWouldReadAsUtf8IsSavedAsUtf8) {
  // With its only non-UTF-8 byte replaced, "Ã©" in Windows-1252 is C3 A9: "é" in UTF-8.
  IniFile ini(withContent("[S]\r\nk=\xE9\r\n"));
  ini.writeString("S", "k", "Ã©");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "[S]\r\nk=Ã©\r\n");
  EXPECT_EQ(IniFile(ini.path()).value("S", "k"), "Ã©");
}

// UTF-16 text as bytes in the given order, its mark first.
std::string utf16(std::u16string_view text, bool bigEndian = false) {
  std::string bytes;
  for (const char16_t unit : std::u16string(1, u'\xFEFF') + std::u16string(text)) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST_F(IniFileTest, Utf16FilesReadAndAreWrittenBackAsUtf16Le) {
  const std::u16string longComment(kLongComment.begin(), kLongComment.end());
  for (const bool bigEndian : {false, true}) {
    for (const std::u16string& tail : {std::u16string(), longComment}) {
      IniFile ini(withContent(
          utf16(u"; n\u00F6te\r\n[S]\r\nk=v\r\ncaf\u00E9=\u65E5\U0001F600\r\n" + tail, bigEndian)));
      EXPECT_EQ(ini.value("s", "K"), "v");
      EXPECT_EQ(ini.value("S", "café"), "日😀");
      ini.writeString("S", "new", "ünï");
      ini.writeString("T", "k", "1");
      ini.save();
      EXPECT_EQ(contentOf(ini.path()),
                utf16(u"; n\u00F6te\r\n[S]\r\nk=v\r\ncaf\u00E9=\u65E5\U0001F600\r\n"
                      u"new=\u00FCn\u00EF\r\n" +
                      tail + u"[T]\r\nk=1\r\n"))
          << (bigEndian ? "big-endian" : "little-endian") << " " << tail.size();
    }
  }
}

TEST_F(IniFileTest, Utf16LinesThatAreNotWrittenKeepTheirUnits) {
  // A surrogate without its partner, and an odd last byte, which makes no unit and stays the
  // file's last byte as it was, also after a new section.
  const std::string path = withContent(utf16(u"[S]\r\nk=1\r\nx=\xD800y\r\n") + "\x41");
  IniFile ini(path);
  EXPECT_EQ(ini.keys("S"), (std::vector<std::string>{"k", "x"}));
  ini.writeString("S", "k", "2");
  ini.save();
  EXPECT_EQ(contentOf(path), utf16(u"[S]\r\nk=2\r\nx=\xD800y\r\n") + "\x41");
  ini.writeString("T", "n", "3");
  ini.save();
  EXPECT_EQ(contentOf(path), utf16(u"[S]\r\nk=2\r\nx=\xD800y\r\n[T]\r\nn=3\r\n") + "\x41");
  IniFile unchanged(withContent(utf16(u"[S]\r\nk=1") + "\xFE"));
  EXPECT_EQ(unchanged.value("S", "k"), "1");
  unchanged.save();
  EXPECT_EQ(contentOf(unchanged.path()), utf16(u"[S]\r\nk=1") + "\xFE");
}

// A UTF-8 mark ahead of text that is not UTF-8 is the file's own: it stays through saves, and
// the text keeps its code page.
TEST_F(IniFileTest, AMarkAheadOfWindows1252TextStays) {
  const std::string before = "\xEF\xBB\xBF[S]\r\nk=caf\xE9\r\n";
  IniFile ini(withContent(before));
  EXPECT_EQ(ini.value("S", "k"), "café");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), before);
  ini.writeString("S", "n", "\xC3\xA9");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), before + "n=\xE9\r\n");
  EXPECT_EQ(IniFile(ini.path()).value("S", "n"), "é");
  ini.writeString("S", "j", "\xE6\x97\xA5"); // not in Windows-1252: the file turns UTF-8
  ini.save();
  EXPECT_EQ(contentOf(ini.path()),
            "\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\nn=\xC3\xA9\r\nj=\xE6\x97\xA5\r\n");
}

TEST_F(IniFileTest, LineOpeningWithTheMarkKeepsItWhenItComesToStartTheFile) {
  // Once [Gone] is erased the line would read as a mark and a header ahead of the real [S].
  IniFile ini(withContent("[Gone]\n\xEF\xBB\xBF[S]\n[S]\nk=1\n"));
  ini.eraseSection("Gone");
  ini.save();
  EXPECT_EQ(contentOf(ini.path()), "\xEF\xBB\xBF\xEF\xBB\xBF[S]\n[S]\nk=1\n");
  EXPECT_EQ(IniFile(ini.path()).value("S", "k"), "1");
}

TEST_F(IniFileTest, Windows1252LineOpeningWithAUtf16MarkDoesNotTurnTheFileToUtf16) {
  // Once [Gone] is erased the file would begin with a UTF-16 mark; a UTF-8 mark ahead of it
  // keeps it Windows-1252 text, and reading takes that mark away again.
  for (const std::string& mark : {"\xFE\xFF"s, "\xFF\xFE"s}) {
    const std::string rest = mark + "[S]\n[S]\nk=1\n\xE9=2\n";
    IniFile ini(withContent("[Gone]\n" + rest));
    ini.eraseSection("Gone");
    ini.save();
    EXPECT_EQ(contentOf(ini.path()), "\xEF\xBB\xBF" + rest);
    const IniFile reread(ini.path());
    EXPECT_EQ(reread.value("S", "k"), "1");
    EXPECT_EQ(reread.value("S", "é"), "2");
    reread.save();
    EXPECT_EQ(contentOf(ini.path()), "\xEF\xBB\xBF" + rest);
  }
}

TEST_F(IniFileTest, DamagedInputReadsWithoutHarmAndSavesUnchanged) {
  std::string binary;
  for (int i = 0; i < 4096; ++i)
    binary += static_cast<char>((i * 7919) >> 3);
  const std::string huge = "[S]\nk=" + std::string(2 << 20, 'x');
  for (const std::string& bytes :
       {std::string(), binary, huge, std::string("[S"), std::string("[S]\nk"),
        std::string("[S]\nk="), std::string("[\n]\n=\n[]\n=v\n"), std::string("[S]\n\xE2\x82")}) {
    IniFile ini(withContent(bytes));
    for (const std::string& key : ini.keys("S"))
      ini.value("S", key);
    ini.save();
    EXPECT_EQ(contentOf(ini.path()), bytes);
  }
  EXPECT_EQ(IniFile(withContent(huge)).value("s", "K")->size(), std::size_t{2} << 20);
  EXPECT_EQ(IniFile(withContent("[S]\nk=")).value("S", "k"), "");
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsEmpty) {
  EXPECT_TRUE(IniFile(file("missing.ini")).keys("S").empty());
  fs::create_directory(file("folder.ini"));
  EXPECT_TRUE(IniFile(file("folder.ini")).keys("S").empty());
}

void expectUnableToWrite(const std::function<void()>& write, const std::string& path) {
  EXPECT_TRUE(throwsMessage(write, "Unable to write to " + path)) << path;
}

TEST_F(IniFileTest, SaveIntoAMissingFolderThrows) {
  IniFile ini(file("no/such/folder.ini"));
  ini.writeString("S", "k", "v");
  expectUnableToWrite([&] { ini.save(); }, file("no/such/folder.ini"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
  const std::string path = withContent("[S]\r\nold=1\r\n");
  {
    const test::FileSizeLimit limit(64);
    expectUnableToWrite([&] { writeFileAtomically(path, std::string(1000, 'x')); }, path);
  }

  EXPECT_EQ(contentOf(path), "[S]\r\nold=1\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, TargetThatIsAFolderIsNotReplaced) {
  const std::string path = file("folder.ini");
  fs::create_directory(path);
  withContent("inside", "folder.ini/keep");
  expectUnableToWrite([&] { writeFileAtomically(path, "new"); }, path);
  EXPECT_EQ(contentOf(path + "/keep"), "inside");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, ReadOnlyTargetIsNotReplaced) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write any file";
  const std::string path = withContent("old");
  fs::permissions(path, fs::perms::owner_read);
  expectUnableToWrite([&] { writeFileAtomically(path, "new"); }, path);
  EXPECT_EQ(contentOf(path), "old");
}

TEST_F(IniFileTest, ReplacedFileKeepsItsPermissionsAndLinks) {
  const std::string path = withContent("old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeFileAtomically(path, "new");
  EXPECT_EQ(contentOf(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  fs::create_symlink(path, file("link.ini"));
  writeFileAtomically(file("link.ini"), "through the link");
  EXPECT_TRUE(fs::is_symlink(file("link.ini")));
  EXPECT_EQ(contentOf(path), "through the link");
}

} // namespace
} // namespace lantavue
