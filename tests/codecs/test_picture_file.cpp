#include "platform/codecs/picture_file.h"

#include "platform/error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lantavue {
namespace {

const std::string kFixtures = LANTAVUE_FIXTURES_DIR;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    const std::vector<std::uint8_t> bytes = fileBytes(kFixtures + "/" + file);
    EXPECT_FALSE(decodePicture(bytes, kind).isEmpty()) << file;
    for (PictureKind other : {PictureKind::Bmp, PictureKind::Jpeg, PictureKind::Gif,
                              PictureKind::Png, PictureKind::None})
      if (other != kind)
        EXPECT_THROW(decodePicture(bytes, other), LantavueError) << file;
  }
}

class PictureFileOnDisk : public testing::Test {
protected:
  void SetUp() override {
    folder_ = std::filesystem::path(testing::TempDir()) / "lantavue_picture_file";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(PictureFileOnDisk, ReadsAndDecodesTheWholeFile) {
  const std::string path = kFixtures + "/png/rgb_8.png";
  const Bitmap bitmap = readPictureFile(path, pictureKindOf(path));
  EXPECT_EQ(toRgb888(bitmap), toRgb888(decodePicture(fileBytes(path), PictureKind::Png)));
}

TEST_F(PictureFileOnDisk, FailuresCarryAShortMessage) {
  const std::string png = write("picture.jpg", fileBytes(kFixtures + "/png/rgb_8.png"));
  const std::string empty = write("empty.gif", {});
  const struct {
    std::string path;
    PictureKind kind;
    std::string message; // empty: any message
  } cases[] = {
      {(folder_ / "missing.png").string(), PictureKind::Png, "Cannot open the file"},
      {folder_.string(), PictureKind::Bmp, "Cannot read the file"},
      {kFixtures + "/make_fixtures.sh", PictureKind::None, "Unsupported file type"},
      {png, pictureKindOf(png), ""},
      {empty, pictureKindOf(empty), ""},
  };
  for (const auto& c : cases) {
    try {
      readPictureFile(c.path, c.kind);
      ADD_FAILURE() << c.path << " was read";
    } catch (const LantavueError& e) {
      EXPECT_NE(std::string(e.what()), "") << c.path;
      if (!c.message.empty())
        EXPECT_EQ(e.what(), c.message) << c.path;
    }
  }
}

} // namespace
} // namespace lantavue
