#include "window/form/file_name_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lantavue::test {
namespace {

struct NameCase {
  const char* what;
  std::string bytes;
  QString shown;
};

// Every name comes back as exactly its bytes; only what is not UTF-8 shows as U+FFFD.
TEST(FileNameText, BytesRoundTripAndShowLeniently) {
  const NameCase cases[] = {
      {"ASCII", "photo.bmp", "photo.bmp"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x93\xB7.jpg", "été 日 📷.jpg"},
      {"Latin-1", "\xE9t\xE9.bmp", "\uFFFDt\uFFFD.bmp"},
      {"cut short", "a\xC3", "a\uFFFD"},
      {"overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"mixed", "\xC3\xA9\xE9\xF0\x9F\x93\xB7\xFF", "é\uFFFD📷\uFFFD"},
      {"empty", "", ""},
  };
  for (const NameCase& c : cases) {
    const QString text = nameText(c.bytes);
    EXPECT_EQ(nameBytes(text), c.bytes) << c.what;
    EXPECT_EQ(shownName(text), c.shown) << c.what;
  }
}

TEST(FileNameText, NamesThatDifferInBytesStayApart) {
  // A Latin-1 "é" and the UTF-8 "é" are different files.
  EXPECT_NE(nameText("\xE9.bmp"), nameText("\xC3\xA9.bmp"));
  EXPECT_NE(nameText("\xC3\xA9"), nameText("\xC3") + nameText("\xA9"));
}

TEST(FileNameText, TextTypedByTheUserIsWrittenAsUtf8) {
  EXPECT_EQ(nameBytes(QStringLiteral("été.bmp")), "\xC3\xA9t\xC3\xA9.bmp");
  // A lone surrogate that stands for no byte cannot name a file; it becomes U+FFFD.
  EXPECT_EQ(nameBytes(QString(QChar(0xD800)) + "x"), "\xEF\xBF\xBDx");
}

} // namespace
} // namespace lantavue::test
