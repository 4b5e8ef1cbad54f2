#include "core/desktop/file_url.h"

#include <gtest/gtest.h>

#include <string>

namespace lantavue {
namespace {

TEST(FileUrl, EscapesWhatCannotStandInAPath) {
  struct Case {
    std::string path, url;
  };
  const Case cases[] = {
      {"/pictures/a.jpg", "file:///pictures/a.jpg"},
      {"/my pictures/100%.png", "file:///my%20pictures/100%25.png"},
      // "#" and "?" would end the path; the sub-delimiters, ":" and "@" may stand.
      {"/a#b?c.gif", "file:///a%23b%3Fc.gif"},
      {"/x/it's (1)+[2];k=v,@me:~$!&*.bmp", "file:///x/it's%20(1)+%5B2%5D;k=v,@me:~$!&*.bmp"},
      // UTF-8 is written byte by byte, and so are the bytes of a Latin-1 name.
      {"/\xc3\xa9t\xc3\xa9.jpg", "file:///%C3%A9t%C3%A9.jpg"},
      {"/\xe9t\xe9.jpg", "file:///%E9t%E9.jpg"},
      {std::string("/a\tb\nc\x7f\0d", 9), "file:///a%09b%0Ac%7F%00d"},
      {"/back\\slash\"q<>`{|}^.png", "file:///back%5Cslash%22q%3C%3E%60%7B%7C%7D%5E.png"},
      {"/", "file:///"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileUrl(c.path, "/unused"), c.url) << c.path;
}

TEST(FileUrl, ARelativePathIsTakenFromTheWorkingFolder) {
  EXPECT_EQ(fileUrl("pics/a.jpg", "/home/u"), "file:///home/u/pics/a.jpg");
  EXPECT_EQ(fileUrl("a.jpg", "/"), "file:///a.jpg");
  EXPECT_EQ(fileUrl("a b.jpg", "/home/my u/"), "file:///home/my%20u/a%20b.jpg");
  // A Windows folder from a playlist is a relative path here.
  EXPECT_EQ(fileUrl("C:\\Pictures/a.jpg", "/w"), "file:///w/C:%5CPictures/a.jpg");
}

} // namespace
} // namespace lantavue
