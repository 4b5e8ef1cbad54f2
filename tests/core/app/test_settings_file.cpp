#include "core/app/settings_file.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lantavue {

bool operator==(const SettingsValues& a, const SettingsValues& b) {
  return a.Interval == b.Interval && a.Count == b.Count && a.Folder == b.Folder &&
         a.Ignore == b.Ignore && a.Stretch == b.Stretch && a.Background == b.Background &&
         a.Swap == b.Swap;
}
void PrintTo(const SettingsValues& v, std::ostream* out) {
  *out << "{Interval=" << v.Interval << " Count=" << v.Count << " Folder=\"" << v.Folder
       << "\" Ignore=" << v.Ignore << " Stretch=" << v.Stretch << " Background=" << std::hex
       << v.Background << std::dec << " Swap=" << v.Swap << "}";
}

namespace {

using lantavue::test::throwsMessage;

constexpr const char* kDefaultFile = "[Lantavue]\r\n"
                                     "Interval=5\r\n"
                                     "Folder=\r\n"
                                     "Count=0\r\n"
                                     "Ignore=0\r\n"
                                     "Stretch=0\r\n"
                                     "Background=clAppWorkSpace\r\n"
                                     "Swap=0\r\n";

class SettingsFileTest : public ::testing::Test {
protected:
  std::string path() const { return folder_.file("lantavue.ini"); }
  std::string withContent(const std::string& bytes) const {
    return folder_.write("lantavue.ini", bytes);
  }
  std::string content() const { return test::readBytes(path()); }

  SettingsValues readKey(const std::string& key, const std::string& value) const {
    return readSettings(withContent("[Lantavue]\r\n" + key + "=" + value + "\r\n")).values;
  }

  test::ScratchFolder folder_;
};

TEST_F(SettingsFileTest, DefaultsWriteTheExpectedFile) {
  writeSettings(path(), SettingsValues{});
  EXPECT_EQ(content(), kDefaultFile);
  const SettingsRead read = readSettings(path());
  EXPECT_EQ(read.values, SettingsValues{});
  EXPECT_FALSE(read.backgroundError);
}

TEST_F(SettingsFileTest, MissingFileReadsDefaults) {
  const SettingsRead read = readSettings(path());
  EXPECT_EQ(read.values, SettingsValues{});
  EXPECT_EQ(read.values.Background, clAppWorkSpace);
  EXPECT_FALSE(read.backgroundError);
}

TEST_F(SettingsFileTest, ChangedValuesRoundTrip) {
  const SettingsValues values{30, 12, "/home/me/Bilder/Sommer 2023", true, true, 0x00400000, true};
  writeSettings(path(), values);
  EXPECT_EQ(content(), "[Lantavue]\r\n"
                       "Interval=30\r\n"
                       "Folder=/home/me/Bilder/Sommer 2023\r\n"
                       "Count=12\r\n"
                       "Ignore=1\r\n"
                       "Stretch=1\r\n"
                       "Background=$00400000\r\n"
                       "Swap=1\r\n");
  EXPECT_EQ(readSettings(path()).values, values);
}

TEST_F(SettingsFileTest, IntervalIsReadByTheIntegerRuleAndLimited) {
  for (const auto& [text, interval] : {std::pair{"0", 1},
                                       {"-5", 1},
                                       {"1", 1},
                                       {"999999", 216000},
                                       {"216000", 216000},
                                       {"0x1E", 30},
                                       {"$1E", 30},
                                       {"abc", 5},
                                       {"", 5},
                                       {"2147483648", 5}})
    EXPECT_EQ(readKey("Interval", text).Interval, interval) << text;
}

TEST_F(SettingsFileTest, FlagsAreNonzeroNumbersAndKeepTheirDefaultOtherwise) {
  for (const auto& [text, flag] : {std::pair{"1", true},
                                   {"2", true},
                                   {"-1", true},
                                   {"$1", true},
                                   {"0", false},
                                   {"yes", false},
                                   {"true", false},
                                   {"", false}}) {
    EXPECT_EQ(readKey("Ignore", text).Ignore, flag) << text;
    EXPECT_EQ(readKey("Stretch", text).Stretch, flag) << text;
    EXPECT_EQ(readKey("Swap", text).Swap, flag) << text;
  }
  EXPECT_EQ(readKey("Count", "-7").Count, -7);
  EXPECT_EQ(readKey("Count", "many").Count, 0);
}

// Folder is read up to 2047 characters, counted as characters in UTF-8 and Windows-1252 files
// alike; a character is never cut in two.
TEST_F(SettingsFileTest, FolderIsReadUpTo2047Characters) {
  const std::string e = "\xC3\xA9"; // é
  std::string manyAccents;
  for (int i = 0; i < 2050; ++i)
    manyAccents += e;
  const struct {
    std::string stored, read;
  } cases[] = {
      {"/" + std::string(2046, 'a'), "/" + std::string(2046, 'a')},
      {"/" + std::string(3000, 'a'), "/" + std::string(2046, 'a')},
      {std::string(2046, 'a') + e + "bc", std::string(2046, 'a') + e},
      {manyAccents, manyAccents.substr(0, 2047 * e.size())},
      {std::string(2046, 'a') + "\xE6\x97\xA5\xF0\x9F\x98\x80",
       std::string(2046, 'a') + "\xE6\x97\xA5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readKey("Folder", c.stored).Folder, c.read) << c.stored.size();
  // In Windows-1252 each byte is a character.
  const SettingsValues windows =
      readSettings(withContent("[Lantavue]\r\nFolder=" + std::string(3000, '\xE9') + "\r\n"))
          .values;
  std::string expected;
  for (int i = 0; i < 2047; ++i)
    expected += e;
  EXPECT_EQ(windows.Folder, expected);
}

TEST_F(SettingsFileTest, BackgroundReadsNamesAndNumbers) {
  EXPECT_EQ(readKey("Background", "clred").Background, 0x000000FFu);
  EXPECT_EQ(readKey("Background", "$00400000").Background, 0x00400000u);
  EXPECT_EQ(readKey("Background", "$FF00000C").Background, clAppWorkSpace);
  EXPECT_EQ(readKey("Background", "clWindow").Background, 0xFF000005u);
}

TEST_F(SettingsFileTest, BadBackgroundReportsAndTheRestIsStillRead) {
  for (const std::string text : {"clPink", ""}) {
    const SettingsRead read = readSettings(withContent("[Lantavue]\r\n"
                                                       "Interval=9\r\n"
                                                       "Background=" +
                                                       text +
                                                       "\r\n"
                                                       "Swap=1\r\n"));
    EXPECT_EQ(read.values.Background, clAppWorkSpace);
    EXPECT_EQ(read.backgroundError, "'" + text + "' is not a valid integer value");
    EXPECT_TRUE(read.values.Swap);
    EXPECT_EQ(read.values.Interval, 9);
  }
}

TEST_F(SettingsFileTest, OtherLinesOfTheFileSurvive) {
  withContent("; my settings\n"
              "[Other]\n"
              "x=1\n"
              "[lantavue]\n"
              "interval=10\n"
              "Custom=keep\n"
              "\n"
              "[Last]\n"
              "y=2\n");
  writeSettings(path(), SettingsValues{});
  EXPECT_EQ(content(), "; my settings\n"
                       "[Other]\n"
                       "x=1\n"
                       "[lantavue]\n"
                       "interval=5\n"
                       "Custom=keep\n"
                       "Folder=\r\n"
                       "Count=0\r\n"
                       "Ignore=0\r\n"
                       "Stretch=0\r\n"
                       "Background=clAppWorkSpace\r\n"
                       "Swap=0\r\n"
                       "\n"
                       "[Last]\n"
                       "y=2\n");
}

TEST_F(SettingsFileTest, FailedWriteThrowsAndLeavesTheOldFileWhole) {
  withContent(kDefaultFile);
  SettingsValues values;
  values.Interval = 60;
  values.Folder = "/a folder\nwith a line break";
  EXPECT_TRUE(
      throwsMessage([&] { writeSettings(path(), values); }, "Unable to write to " + path()));
  EXPECT_EQ(content(), kDefaultFile);

  const std::string missing = folder_.file("gone/lantavue.ini");
  EXPECT_TRUE(throwsMessage([&] { writeSettings(missing, SettingsValues{}); },
                            "Unable to write to " + missing));
}

} // namespace
} // namespace lantavue
