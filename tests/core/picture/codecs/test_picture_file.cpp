#include "core/picture/codecs/picture_file.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/expect_error.h"
#include "support/hostile_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lantavue {
namespace {

using lantavue::test::throwsContaining;
using lantavue::test::throwsMessage;

using test::bytesReadSoFar;
using test::emptyRleBmp;
using test::fixturePath;
using test::png;
using test::readFixture;
using test::residentBytes;
using test::tinyGifOnHugeScreen;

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

// Folders, FIFOs and devices are refused without being read: a FIFO with no writer would
// block an ordinary open for ever, and /dev/zero would be read until memory ran out.
TEST_F(PictureFileOnDisk, FailuresCarryAShortMessage) {
  const std::string png = folder_.write("picture.jpg", readFixture("png/rgb_8.png"));
  const std::string empty = folder_.write("empty.gif", "");
  const std::string fifo = folder_.file("fifo.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = folder_.file("zero.jpg");
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string null = folder_.file("null.bmp");
  std::filesystem::create_symlink("/dev/null", null);
  const struct {
    std::string path;
    PictureKind kind;
    std::string message; // empty: any message
  } cases[] = {
      {folder_.file("missing.png"), PictureKind::Png, "Cannot open the file"},
      {folder_.path(), PictureKind::Bmp, "Not a regular file"},
      {fifo, PictureKind::Png, "Not a regular file"},
      {zero, PictureKind::Jpeg, "Not a regular file"},
      {null, PictureKind::Bmp, "Not a regular file"},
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

// Empty input once made the GIF reader copy from a null pointer; every reader refuses it.
TEST(PictureFile, EmptyInputIsRefusedByEveryReader) {
  for (PictureKind kind : {PictureKind::Bmp, PictureKind::Jpeg, PictureKind::Gif, PictureKind::Png})
    EXPECT_THROW(decodePicture(std::span<const std::uint8_t>(), kind), LantavueError)
        << static_cast<int>(kind);
}

// A file is read header first and no further than its picture goes: a good picture followed
// by a gigabyte of anything, and a gigabyte that is no picture at all, each cost a few reads.
// The gigabyte is a hole in a sparse file, so the test writes almost nothing.
TEST_F(PictureFileOnDisk, ReadsNoFurtherThanThePictureGoes) {
  constexpr off_t kHuge = off_t{1} << 30;
  constexpr std::uint64_t kMostRead = 2 << 20;
  const auto sparse = [&](const std::string& name, const std::vector<std::uint8_t>& start) {
    const std::string path = folder_.write(name, start);
    EXPECT_EQ(::truncate(path.c_str(), kHuge), 0);
    return path;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> start;
    bool good;
  } cases[] = {
      {"trailing.jpg", readFixture("jpeg/colour.jpg"), true},
      {"trailing.png", readFixture("png/rgb_8.png"), true},
      {"trailing.gif", readFixture("gif/multiframe.gif"), true},
      {"trailing.bmp", emptyRleBmp(64), true},
      {"zeros.bmp", {}, false},
      {"zeros.jpg", {}, false},
      {"zeros.png", {}, false},
      {"zeros.gif", {}, false},
  };
  for (const auto& c : cases) {
    const std::string path = sparse(c.name, c.start);
    const std::uint64_t before = bytesReadSoFar();
    try {
      readPictureFile(path, pictureKindOf(path));
      EXPECT_TRUE(c.good) << c.name << " was read";
    } catch (const LantavueError& e) {
      EXPECT_FALSE(c.good) << c.name << ": " << e.what();
    }
    EXPECT_LT(bytesReadSoFar() - before, kMostRead) << c.name;
  }
}

// A few dozen bytes claiming a 16384 x 16384 picture: the pixels they do not reach cost no
// memory (untouched zero pages), and a PNG whose data could never fill its size is refused
// before any is taken. A huge screen filled with a background other than index 0 costs its
// pixels once, which is what such a picture is.
TEST(PictureFile, TinyFilesClaimingHugePicturesCostLittleMemory) {
  constexpr std::int32_t kSide = 16384;
  constexpr std::uint64_t kMostMemory = 64 << 20;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureKind kind;
  } cases[] = {
      {"GIF screen round a 1 x 1 picture", tinyGifOnHugeScreen(kSide, 0), PictureKind::Gif},
      {"RLE8 bitmap that ends at once", emptyRleBmp(kSide), PictureKind::Bmp},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = residentBytes();
    const Bitmap bitmap = decodePicture(c.bytes, c.kind);
    EXPECT_EQ(bitmap.width(), kSide) << c.name;
    EXPECT_EQ(bitmap.height(), kSide) << c.name;
    EXPECT_EQ(bitmap.pixelColour(kSide - 1, kSide - 1), 0u) << c.name;
    EXPECT_LT(residentBytes() - before, kMostMemory) << c.name;
  }

  const std::vector<std::uint8_t> rows(std::size_t{kSide} * 3 + 1, 0);
  try {
    decodePicture(png(kSide, kSide, 2, true, rows, 12), PictureKind::Png);
    ADD_FAILURE() << "the PNG was decoded";
  } catch (const LantavueError& e) {
    EXPECT_STREQ(e.what(), "Cannot read PNG picture: Not enough image data");
  }
}

// The PNG check allows deflate's best ratio: pixels packed as tightly as zlib can still read.
TEST(PictureFile, PngPackedAsTightlyAsZlibCanStillOpens) {
  constexpr std::uint32_t kSide = 4096;
  const std::vector<std::uint8_t> rows(std::size_t{kSide} * (kSide + 1), 0);
  const std::vector<std::uint8_t> bytes = png(kSide, kSide, 0, false, rows);
  ASSERT_LT(bytes.size() * 900, rows.size()) << "not packed near deflate's limit";
  const Bitmap bitmap = decodePicture(bytes, PictureKind::Png);
  EXPECT_EQ(bitmap.width(), std::int32_t{kSide});
  EXPECT_EQ(bitmap.pixelColour(kSide - 1, kSide - 1), 0u);
}

} // namespace
} // namespace lantavue
