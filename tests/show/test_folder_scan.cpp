#include "show/file_lookup.h"
#include "show/folder_scan.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

  const std::vector<std::string> names = listPictureFiles(root.string());
  ASSERT_EQ(names.size(), 6u);
  // The two JPEG names come first in listing order, whichever that is.
  EXPECT_EQ((std::set<std::string>{names[0], names[1]}), (std::set<std::string>{"a.JPG", "c.jpg"}));
  EXPECT_EQ(names[2], "d.Bmp");
  EXPECT_EQ(names[3], "e.gif");
  EXPECT_EQ((std::set<std::string>{names[4], names[5]}),
            (std::set<std::string>{"b.png", "link.png"}));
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
