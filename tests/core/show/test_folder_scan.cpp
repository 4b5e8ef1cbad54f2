#include "core/base/ascii_case.h"
#include "core/show/file_lookup.h"
#include "core/show/folder_scan.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace lantavue {
namespace {

namespace fs = std::filesystem;

class FolderScan : public ::testing::Test {
protected:
  void touch(const std::string& name) const { folder.write(name, "x"); }

  test::ScratchFolder folder;
  const fs::path root{folder.path()};
};

TEST_F(FolderScan, GroupsByExtensionInOrderAndSkipsWhatIsNotAPlainPicture) {
  for (const char* name : {"b.png", "a.JPG", "c.jpg", "d.Bmp", "e.gif", "notes.txt", "f.jpeg",
                           ".hidden.jpg", "x.jpg.bak"})
    touch(name);
  fs::create_directory(root / "folder.jpg");
  fs::create_symlink(root / "c.jpg", root / "link.png");
  fs::create_symlink(root / "nowhere.jpg", root / "dangling.bmp");

  EXPECT_EQ(listPictureFiles(root.string()),
            (std::vector<std::string>{"a.JPG", "c.jpg", "d.Bmp", "e.gif", "b.png", "link.png"}));
}

// Each group comes in the order of a folder's name index, whatever order the file system
// lists (ext4 lists in hash order): upper-cased names compared character by character, with
// no natural sort of digits, and names equal but for case in the order of their bytes. A byte
// that is not UTF-8 counts as its Latin-1 letter.
TEST_F(FolderScan, EachGroupIsSortedByNameIgnoringCase) {
  std::vector<std::string> expected = {"10.jpg",
                                       "2.jpg",
                                       "apple.jpg",
                                       "Banana.jpg",
                                       "IMG1.JPG",
                                       "img1.jpg",
                                       "img10.jpg",
                                       "img2.jpg",
                                       "Zebra.jpg",
                                       "_under.jpg",                // '_' comes after the capitals
                                       "\xC3\xA9t\xC3\xA9.jpg",     // "été", UTF-8
                                       "\xC3\x89T\xC3\x89\x62.jpg", // "ÉTÉb"
                                       "\xE9t\xE9\x63.jpg",         // "étéc" in Latin-1
                                       "\xC3\xBF.jpg",              // "ÿ", upper-cased to U+0178
                                       "B.bmp",
                                       "z.BMP",
                                       "A.png",
                                       "b.png"};
  // Enough names for a hash order to scatter them.
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, i % 3 ? "photo%03d.png" : "PHOTO%03d.png", i);
    expected.push_back(name);
  }

  std::vector<std::string> shuffled = expected;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (const std::string& name : shuffled)
    touch(name);
  EXPECT_EQ(listPictureFiles(root.string()), expected);
}

TEST_F(FolderScan, ReadOnlyFilesAreListedAndMissingFoldersGiveNothing) {
  touch("ro.png");
  fs::permissions(root / "ro.png", fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_EQ(listPictureFiles(root.string()), std::vector<std::string>{"ro.png"});
  EXPECT_TRUE(listPictureFiles((root / "gone").string()).empty());
  EXPECT_TRUE(folderExists(root.string()));
  EXPECT_FALSE(folderExists((root / "ro.png").string()));
  EXPECT_FALSE(folderExists(""));
}

TEST_F(FolderScan, LookupFindsTheNameAsListedThenWithoutRegardToCase) {
  touch("Photo.JPG");
  touch("exact.png");
  fs::create_directory(root / "Dir.jpg");
  FileLookup lookup;
  EXPECT_EQ(lookup.find(root.string(), "exact.png"), (root / "exact.png").string());
  EXPECT_EQ(lookup.find(root.string(), "photo.jpg"), (root / "Photo.JPG").string());
  EXPECT_EQ(lookup.find(root.string(), "missing.jpg"), "");
  EXPECT_EQ(lookup.find(root.string(), "dir.jpg"), "") << "a folder is not a picture";
  // A file added after the folder was indexed is still found.
  touch("Later.Png");
  EXPECT_EQ(lookup.find(root.string(), "later.png"), (root / "Later.Png").string());
}

TEST(FilePaths, JoinAndLower) {
  EXPECT_EQ(joinPath("/pics", "a.jpg"), "/pics/a.jpg");
  EXPECT_EQ(joinPath("/", "a.jpg"), "/a.jpg");
  EXPECT_EQ(lowerAscii("PHOTO Ä.JPG"), "photo Ä.jpg");
}

} // namespace
} // namespace lantavue
