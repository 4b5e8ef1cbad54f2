// Names and extensions are lowered by the ASCII rule whatever the user's locale: under a Turkish
// locale the C library does not lower "I" to "i", and a viewer that asked it would take
// SUNSET.GIF for something that is no picture.
#include "core/app/command_line.h"
#include "core/base/ascii_case.h"
#include "core/files/colour_names.h"
#include "core/picture/codecs/picture_file.h"
#include "core/show/file_lookup.h"
#include "core/show/folder_scan.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace lantavue {
namespace {

class TurkishLocale : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr)
      GTEST_SKIP() << "the tr_TR.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
    // The locale really has the rule that catches a viewer out. Both ends go through volatile,
    // or the compiler answers for the C locale, which it assumes tolower follows.
    volatile int capitalI = 'I';
    volatile int lowered = std::tolower(capitalI);
    ASSERT_EQ(lowered, 'I');
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  test::ScratchFolder folder;

private:
  std::string saved_;
};

TEST_F(TurkishLocale, EveryNameAndExtensionLowersByTheAsciiRule) {
  EXPECT_EQ(lowerAscii("SUNSET.GIF"), "sunset.gif");
  EXPECT_EQ(lowerAscii("PHOTO Ä.JPG"), "photo Ä.jpg") << "only A-Z change";
  EXPECT_TRUE(equalIgnoringAsciiCase("IMAGE.BMP", "image.bmp"));
  EXPECT_FALSE(equalIgnoringAsciiCase("image.bmp", "imagex.bmp"));

  EXPECT_EQ(pictureKindOf("/pics/SUNSET.GIF"), PictureKind::Gif);
  EXPECT_EQ(pictureKindOf("/pics/IMG.BMP"), PictureKind::Bmp);

  const StartTarget target = startTargetFor("/pics/SUNSET.GIF", PathType::File);
  EXPECT_EQ(target.kind, StartTarget::Kind::Picture);
  EXPECT_EQ(target.path, "/pics");
  EXPECT_EQ(target.picture, "SUNSET.GIF");
  EXPECT_EQ(startTargetFor("/pics/LIST.LST", PathType::File).kind, StartTarget::Kind::Playlist);

  EXPECT_EQ(stringToColour("CLWHITE"), 0x00FFFFFFu);
  EXPECT_EQ(stringToColour("clInfoBk"), stringToColour("CLINFOBK"));
}

TEST_F(TurkishLocale, TheFolderListsAndFindsCapitalINames) {
  for (const char* name : {"SUNSET.GIF", "IRIS.BMP", "LIST.TXT"})
    folder.write(name, "x");
  EXPECT_EQ(listPictureFiles(folder.path()), (std::vector<std::string>{"IRIS.BMP", "SUNSET.GIF"}));
  FileLookup lookup;
  EXPECT_EQ(lookup.find(folder.path(), "iris.bmp"), joinPath(folder.path(), "IRIS.BMP"));
}

} // namespace
} // namespace lantavue
