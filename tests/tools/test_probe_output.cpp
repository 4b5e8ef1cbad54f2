/*
 * Checks escapeProbeField against a table of raw fields and the text expected for each.
 */
#include "tools/probe_output.h"

#include <gtest/gtest.h>

namespace lantavue {
namespace {

TEST(ProbeOutput, FieldsAreEscapedToStayOnOneLine) {
  // Backslashes are doubled so that a literal \t in a name stays distinct from an escaped tab. The
  // NUL case gives its length, 10, since a string built from the literal alone would end at the
  // NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"/pictures/plain.jpg", "/pictures/plain.jpg"},
      {"tab\there.png", "tab\\there.png"},
      {"two\nlines.gif", "two\\nlines.gif"},
      {"dos\r\n.bmp", "dos\\r\\n.bmp"},
      {"back\\slash.jpg", "back\\\\slash.jpg"},
      {"\\t literally", "\\\\t literally"},
      {"\xC3\xA9t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9.jpg"}, // UTF-8 stays as it is
      {"\xE9t\xE9.jpg", "\\xe9t\\xe9.jpg"},               // Latin-1 bytes do not
      {"\xC3.jpg", "\\xc3.jpg"},                          // a cut-off character
      {"\xED\xA0\x80.jpg", "\\xed\\xa0\\x80.jpg"},        // an encoded surrogate
      {std::string("nul\0bell\a\x7F", 10), "nul\\x00bell\\x07\\x7f"},
      {"", ""},
  };
  for (const auto& [bytes, escaped] : cases)
    EXPECT_EQ(escapeProbeField(bytes), escaped) << escaped;
}

} // namespace
} // namespace lantavue
