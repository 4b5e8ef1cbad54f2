#include "core/base/usable_cores.h"
#include "core/show/read_ahead.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace lantavue {
namespace {

using test::readFixture;
using test::ScratchFolder;

TEST(ReadAhead, ReadsThePictureAndTheFileItCameFrom) {
  ScratchFolder folder;
  const std::string path = folder.write("colour.jpg", readFixture("jpeg/colour.jpg"));
  const std::optional<PreparedFile> prepared = readAhead(path, PictureKind::Jpeg);
  ASSERT_TRUE(prepared);
  EXPECT_EQ(prepared->path, path);
  EXPECT_EQ(prepared->identity, fileIdentity(path));
  const Bitmap direct = readPictureFile(path, PictureKind::Jpeg);
  ASSERT_EQ(prepared->bitmap.width(), direct.width());
  ASSERT_EQ(prepared->bitmap.height(), direct.height());
  EXPECT_EQ(toRgb888(prepared->bitmap), toRgb888(direct));
}

TEST(ReadAhead, NothingForFilesThatCannotBeShownNow) {
  ScratchFolder folder;
  const std::vector<std::uint8_t> jpeg = readFixture("jpeg/colour.jpg");
  folder.write("damaged.jpg", std::span(jpeg).first(jpeg.size() / 3));
  std::filesystem::create_directory(folder.file("folder.jpg"));
  for (const char* name : {"damaged.jpg", "missing.jpg", "folder.jpg"})
    EXPECT_FALSE(readAhead(folder.file(name), PictureKind::Jpeg)) << name;
  EXPECT_FALSE(fileIdentity(folder.file("folder.jpg")));
  EXPECT_FALSE(fileIdentity(folder.file("missing.jpg")));
}

TEST(ReadAhead, AFileChangedAfterTheReadIsNoLongerTheOneRead) {
  const std::vector<std::uint8_t> jpeg = readFixture("jpeg/colour.jpg");
  struct Case {
    const char* change;
    std::function<void(const ScratchFolder&, const std::string&)> apply;
    bool same;
  };
  const Case cases[] = {
      {"nothing", [](const ScratchFolder&, const std::string&) {}, true},
      {"replaced by a copy of the same bytes",
       [&jpeg](const ScratchFolder& f, const std::string& path) {
         std::filesystem::rename(f.write("copy.jpg", jpeg), path);
       },
       false},
      {"deleted", [](const ScratchFolder&, const std::string& path) { std::remove(path.c_str()); },
       false},
      {"cut short (damaged)",
       [&jpeg](const ScratchFolder& f, const std::string&) {
         f.write("p.jpg", std::span(jpeg).first(100));
       },
       false},
      {"rewritten in place, same size, later time",
       [&jpeg](const ScratchFolder& f, const std::string& path) {
         f.write("p.jpg", jpeg);
         struct stat st {};
         ::stat(path.c_str(), &st);
         const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       false},
      {"rewritten in place, same size, its old time put back (cp -p, touch -r)",
       [&jpeg](const ScratchFolder& f, const std::string& path) {
         struct stat st {};
         ::stat(path.c_str(), &st);
         std::vector<std::uint8_t> other = jpeg;
         other[other.size() / 2] ^= 0x55;
         f.write("p.jpg", other);
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       false},
      // Only the change time tells the case above from this one, so a change of the file's
      // rights alone also counts: the picture is read once more.
      {"read only now (its content unchanged)",
       [](const ScratchFolder&, const std::string& path) { ::chmod(path.c_str(), 0444); }, false},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.write("p.jpg", jpeg);
    const std::optional<PreparedFile> prepared = readAhead(path, PictureKind::Jpeg);
    ASSERT_TRUE(prepared) << c.change;
    c.apply(folder, path);
    EXPECT_EQ(stillTheFileRead(path, prepared->identity), c.same) << c.change;
  }
}

TEST(ReadAheadDepth, OneCoreForTheWindowAndOneForEachPictureUpToThree) {
  const std::pair<unsigned, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {15, 3}};
  for (const auto& [cores, depth] : cases)
    EXPECT_EQ(readAheadDepth(cores), depth) << cores << " cores";
  EXPECT_GE(usableCores(), 1u);
}

} // namespace
} // namespace lantavue
