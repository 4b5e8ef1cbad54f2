#include "core/files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace lantavue {
namespace {

// A byte that is not UTF-8 is found wherever it stands in ASCII text, and the check stops at the
// end of its view.
TEST(Utf8Check, ABadByteIsFoundWhereverItStands) {
  const std::string ascii(100, 'a');
  for (std::size_t length = 1; length <= 80; ++length) {
    // A view with more text after it: the check must stop at its end.
    EXPECT_EQ(validUtf8Prefix(std::string_view(ascii).substr(0, length)), length);
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'a');
      text[at] = '\xFF';
      ASSERT_EQ(validUtf8Prefix(text), at) << length << " " << at;
    }
  }
}

// Characters, whole or not, each at every offset within ASCII text.
TEST(Utf8Check, CharactersAreJudgedWhereverTheyStand) {
  struct Case {
    const char* bytes;
    std::size_t validLength; // of the bytes alone
  };
  const Case cases[] = {
      {"\xC3\xA9", 2},         {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4}, {"\xC3", 0},
      {"\xE2\x82", 0},         {"\xC0\xAF", 0},         // cut short, overlong
      {"\xED\xA0\x80", 0},     {"\xF4\x90\x80\x80", 0}, // surrogate, past U+10FFFF
      {"\xC3\xA9\xA9", 2},     {"\x80", 0},
  };
  for (const Case& c : cases) {
    for (std::size_t before = 0; before <= 40; ++before) {
      for (const std::size_t after : {std::size_t{0}, std::size_t{3}, std::size_t{40}}) {
        const std::string bytes = c.bytes;
        const std::string text = std::string(before, 'x') + bytes + std::string(after, 'y');
        const std::size_t expected =
            c.validLength == bytes.size() ? text.size() : before + c.validLength;
        ASSERT_EQ(validUtf8Prefix(text), expected) << c.bytes << " " << before << " " << after;
      }
    }
  }
}

} // namespace
} // namespace lantavue
