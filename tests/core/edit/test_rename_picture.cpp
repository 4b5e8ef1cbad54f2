#include "core/edit/rename_picture.h"

#include "support/core_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lantavue {
namespace {

using test::readBytes;
using test::ScratchFolder;

TEST(RenamedFileName, ReplacesOrAppendsTheOldExtensionLowered) {
  struct Case {
    const char* oldName;
    const char* answer;
    const char* expected;
  };
  const Case cases[] = {
      {"pier.jpg", "harbour", "harbour.jpg"},
      {"pier.jpg", "harbour.png", "harbour.jpg"},
      {"pier.jpg", "St. Ives", "St.jpg"},
      {"Pier.JPG", "Pier.JPG", "Pier.jpg"},
      {"pier.jpg", "", ".jpg"},
      {"pier.jpg", " quay ", " quay .jpg"},
      {"pier.jpg", "old/pier", "old/pier.jpg"},
      {"pier.jpg", "a.b/pier", "a.b/pier.jpg"},
      {"noextension", "harbour.png", "harbour"},
      {"/pics/a.d/x", "y", "y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renamedFileName(c.oldName, c.answer), c.expected) << c.oldName << " / " << c.answer;
}

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(RenamePicture, RenamesTheFileAndGivesTheNewEntry) {
  struct Case {
    const char* file;     // the picture, relative to the folder
    const char* answer;   // the input box's answer (Cancel gives the proposal)
    const char* newEntry; // also the new path relative to the folder
  };
  const Case cases[] = {
      {"pier.jpg", "harbour", "harbour.jpg"},
      {"pier.jpg", "harbour.png", "harbour.jpg"},
      {"pier.jpg", "St. Ives", "St.jpg"},
      {"Pier.JPG", "Pier.JPG", "Pier.jpg"},
      {"pier.jpg", "", ".jpg"},
      // The entry keeps naming the file: its folder part is kept, relative to the folder.
      {"pier.jpg", "old/pier", "old/pier.jpg"},
      {"sub/inner.png", "sub/inner.png", "sub/inner.png"},
      {"sub/inner.png", "sub/outer", "sub/outer.png"},
      {"sub/inner.png", "top", "top.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.answer);
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("old"));
    std::filesystem::create_directory(folder.file("sub"));
    folder.write(c.file, "picture bytes");
    const std::optional<std::string> entry = renamePicture(folder.path(), c.file, c.answer);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(*entry, c.newEntry);
    EXPECT_EQ(readBytes(folder.file(c.newEntry)), "picture bytes");
    if (std::string_view(c.file) != c.newEntry)
      EXPECT_FALSE(std::filesystem::exists(folder.file(c.file)));
  }
}

TEST(RenamePicture, SameNameSucceedsWithoutTouchingTheFile) {
  ScratchFolder folder;
  const std::string path = folder.write("pier.jpg", "picture bytes");
  const ino_t before = inodeOf(path);
  EXPECT_EQ(renamePicture(folder.path(), "pier.jpg", "pier.jpg"),
            std::optional<std::string>("pier.jpg"));
  EXPECT_EQ(renamePicture(folder.path(), "pier.jpg", "pier"),
            std::optional<std::string>("pier.jpg"));
  EXPECT_EQ(inodeOf(path), before);
  EXPECT_EQ(readBytes(path), "picture bytes");
}

TEST(RenamePicture, FailuresChangeNothing) {
  struct Case {
    const char* what;
    const char* entry;
    std::string answer;
  };
  const Case cases[] = {
      {"another file has the name", "pier.jpg", "quay"},
      {"the file is gone", "gone.jpg", "harbour"},
      {"the folder part does not exist", "pier.jpg", "nowhere/pier"},
      {"a name the file system refuses", "pier.jpg", std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    folder.write("pier.jpg", "pier");
    folder.write("quay.jpg", "quay");
    EXPECT_EQ(renamePicture(folder.path(), c.entry, c.answer), std::nullopt);
    EXPECT_EQ(readBytes(folder.file("pier.jpg")), "pier");
    EXPECT_EQ(readBytes(folder.file("quay.jpg")), "quay");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
  }
}

TEST(RenamePicture, WriteProtectedFolderFails) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may write into any folder";
  ScratchFolder folder;
  folder.write("pier.jpg", "pier");
  ::chmod(folder.path().c_str(), 0555);
  EXPECT_EQ(renamePicture(folder.path(), "pier.jpg", "harbour"), std::nullopt);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(readBytes(folder.file("pier.jpg")), "pier");
}

} // namespace
} // namespace lantavue
