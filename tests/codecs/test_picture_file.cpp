#include "platform/codecs/picture_file.h"

#include "platform/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantavue {
namespace {

using lantavue::test::throwsContaining;
using lantavue::test::throwsMessage;

using test::fixturePath;
using test::readFixture;

TEST(PictureFile, KindComesFromTheLastExtensionOfTheName) {
  const std::pair<const char*, PictureKind> cases[] = {
      {"a.bmp", PictureKind::Bmp},
      {"/pictures/a.jpg", PictureKind::Jpeg},
      {"a.gif", PictureKind::Gif},
      {"a.png", PictureKind::Png},
      {"HOLIDAY.JPG", PictureKind::Jpeg},
      {"a.PnG", PictureKind::Png},
      {"archive.png.gif", PictureKind::Gif},
      {".bmp", PictureKind::Bmp},
      {"a.jpeg", PictureKind::None},
      {"a.jpg.txt", PictureKind::None},
      {"a.jpg ", PictureKind::None},
      {"a", PictureKind::None},
      {"a.", PictureKind::None},
      {"", PictureKind::None},
      {"/pictures.png/readme", PictureKind::None},
      {"/pictures.png/", PictureKind::None},
  };
  for (const auto& [path, kind] : cases)
    EXPECT_EQ(pictureKindOf(path), kind) << '"' << path << '"';
}

TEST(PictureFile, DecodeGoesToTheReaderOfTheKind) {
  const std::pair<const char*, PictureKind> cases[] = {
      {"jpeg/colour.jpg", PictureKind::Jpeg},
      {"gif/global.gif", PictureKind::Gif},
      {"png/rgb_8.png", PictureKind::Png},
  };
  for (const auto& [file, kind] : cases) {
    const std::vector<std::uint8_t> bytes = readFixture(file);
    EXPECT_FALSE(decodePicture(bytes, kind).isEmpty()) << file;
    for (PictureKind other : {PictureKind::Bmp, PictureKind::Jpeg, PictureKind::Gif,
                              PictureKind::Png, PictureKind::None})
      if (other != kind)
        EXPECT_THROW(decodePicture(bytes, other), LantavueError) << file;
  }
}

class PictureFileOnDisk : public testing::Test {
protected:
  test::ScratchFolder folder_;
};

TEST_F(PictureFileOnDisk, ReadsAndDecodesTheWholeFile) {
  const std::string path = fixturePath("png/rgb_8.png");
  const Bitmap bitmap = readPictureFile(path, pictureKindOf(path));
  EXPECT_EQ(toRgb888(bitmap),
            toRgb888(decodePicture(readFixture("png/rgb_8.png"), PictureKind::Png)));
}

TEST_F(PictureFileOnDisk, FailuresCarryAShortMessage) {
  const std::string png = folder_.write("picture.jpg", readFixture("png/rgb_8.png"));
  const std::string empty = folder_.write("empty.gif", "");
  const struct {
    std::string path;
    PictureKind kind;
    std::string message; // empty: any message
  } cases[] = {
      {folder_.file("missing.png"), PictureKind::Png, "Cannot open the file"},
      {folder_.path(), PictureKind::Bmp, "Cannot read the file"},
      {fixturePath("make_fixtures.sh"), PictureKind::None, "Unsupported file type"},
      {png, pictureKindOf(png), ""},
      {empty, pictureKindOf(empty), ""},
  };
  for (const auto& c : cases) {
    const auto read = [&] { readPictureFile(c.path, c.kind); };
    if (c.message.empty())
      EXPECT_TRUE(throwsContaining(read)) << c.path;
    else
      EXPECT_TRUE(throwsMessage(read, c.message)) << c.path;
  }
}

} // namespace
} // namespace lantavue
