#include "core/edit/save_picture.h"

#include "core/base/ascii_case.h"
#include "core/picture/codecs/picture_file.h"
#include "support/core_files.h"
#include "support/file_size_limit.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lantavue {
namespace {

using test::readBytes;
using test::ScratchFolder;

TEST(SaveDialogSetup, ProposesFolderTypeAndNameFromTheEntry) {
  struct Case {
    const char* entry;
    const char* extension;
    int fileType;
    const char* name;
  };
  const Case cases[] = {
      {"pier.jpg", ".jpg", 2, "pier"},
      {"~pier.jpg", ".jpg", 2, "~pier"},
      {"Pier.GIF", ".gif", 1, "Pier"},
      {"+a.b.png", ".png", 3, "+a.b"},
      {"x.Bmp", ".bmp", 4, "x"},
      {"clip.jpeg", ".jpeg", 0, "clip"},
      {"noextension", "", 0, "noextension"},
  };
  for (const Case& c : cases) {
    const SaveDialogSetup setup = saveDialogSetup("/pics", c.entry);
    EXPECT_EQ(setup.startFolder, "/pics") << c.entry;
    EXPECT_EQ(setup.defaultExtension, c.extension) << c.entry;
    EXPECT_EQ(setup.fileType, c.fileType) << c.entry;
    EXPECT_EQ(setup.fileName, c.name) << c.entry;
  }
}

// The file the display found: its folder and its spelling on disk, so that confirming names it.
TEST(SaveDialogSetup, ProposesTheFileFoundForTheEntry) {
  struct Case {
    const char* path;
    const char* entry;
    const char* folder;
    const char* extension;
    int fileType;
    const char* name;
  };
  const Case cases[] = {
      {"/pics/pier.jpg", "pier.jpg", "/pics", ".jpg", 2, "pier"},
      {"/pics/Photo.BMP", "photo.bmp", "/pics", ".BMP", 4, "Photo"},
      {"/pics/Photo.BMP", "~photo.bmp", "/pics", ".BMP", 4, "~Photo"},
      {"/pics/sub/inner.png", "%sub/inner.png", "/pics/sub", ".png", 3, "%inner"},
      {"/IMG.2020.gif", "IMG.2020.gif", "/", ".gif", 1, "IMG.2020"},
  };
  for (const Case& c : cases) {
    const SaveDialogSetup setup = saveDialogSetupForFile(c.path, c.entry);
    EXPECT_EQ(setup.startFolder, c.folder) << c.path;
    EXPECT_EQ(setup.defaultExtension, c.extension) << c.path;
    EXPECT_EQ(setup.fileType, c.fileType) << c.path;
    EXPECT_EQ(setup.fileName, c.name) << c.path;
  }
}

TEST(SaveDialogName, ASuffixOfNoKnownTypeIsNoExtension) {
  const auto known = [](std::string_view suffix) {
    const std::string lowered = lowerAscii(std::string(suffix));
    return lowered == "jpg" || lowered == "jpeg" || lowered == "png" || lowered == "txt";
  };
  struct Case {
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"IMG.2020", "IMG.2020.jpg"},
      {"St. Ives", "St. Ives.jpg"},
      {"IMG.2020.jpg", "IMG.2020.jpg"},
      {"harbour.jpeg", "harbour.jpeg"},
      {"harbour.PNG", "harbour.PNG"},
      {"notes.txt", "notes.txt"},
      {"/pics/a.b/pier", "/pics/a.b/pier.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nameWithTypeExtension(c.typed, ".jpg", known), c.saved) << c.typed;
}

TEST(SaveDialogSetup, FileTypesInTheirOrder) {
  EXPECT_EQ(saveDialogTypes()[0]->saveFilter, "GIF Files (*.gif)");
  EXPECT_EQ(saveDialogTypes()[1]->saveFilter, "JPG Files (*.jpg)");
  EXPECT_EQ(saveDialogTypes()[2]->saveFilter, "PNG Files (*.png)");
  EXPECT_EQ(saveDialogTypes()[3]->saveFilter, "BMP Files (*.bmp)");
}

Bitmap picture(std::int32_t width = 40, std::int32_t height = 30) {
  std::mt19937 random(61);
  return test::randomBitmap(width, height, PixelFormat::Bgr24, random);
}

std::size_t filesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

TEST(SavePicture, TheTypedExtensionChoosesTheFormatInAnyCase) {
  const Bitmap source = picture();
  struct Case {
    const char* name;
    PictureKind kind;
  };
  for (const Case& c : {Case{"harbour.PNG", PictureKind::Png}, Case{"a.Jpg", PictureKind::Jpeg},
                        Case{"b.gif", PictureKind::Gif}, Case{"c.BMP", PictureKind::Bmp}}) {
    ScratchFolder folder;
    ASSERT_EQ(savePicture(folder.file(c.name), source), SaveOutcome::Saved) << c.name;
    const Bitmap read = readPictureFile(folder.file(c.name), c.kind);
    EXPECT_EQ(read.width(), 40) << c.name;
    EXPECT_EQ(read.height(), 30) << c.name;
    if (c.kind == PictureKind::Png || c.kind == PictureKind::Bmp)
      test::expectSameColours(read, source);
    EXPECT_EQ(filesIn(folder.path()), 1u) << "no temporary file is left";
  }
}

TEST(SavePicture, OtherExtensionsWriteNothing) {
  ScratchFolder folder;
  for (const char* name : {"harbour.jpeg", "harbour.txt", "harbour", "harbour.png.old"})
    EXPECT_EQ(savePicture(folder.file(name), picture()), SaveOutcome::NotAPictureName) << name;
  EXPECT_EQ(filesIn(folder.path()), 0u);
}

TEST(SavePicture, ReplacesAnExistingFileKeepingItsPermissions) {
  ScratchFolder folder;
  const std::string path = folder.write("pier.bmp", "old picture");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(savePicture(path, picture(3, 2)), SaveOutcome::Saved);
  test::expectSameColours(readPictureFile(path, PictureKind::Bmp), picture(3, 2));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SavePicture, FailuresLeaveWhatWasThere) {
  ScratchFolder folder;
  const std::string path = folder.write("pier.gif", "old picture");
  // An empty picture area (its file was missing) writes nothing.
  EXPECT_EQ(savePicture(path, Bitmap()), SaveOutcome::Failed);
  // A folder that does not exist, and a "folder" that is a file.
  EXPECT_EQ(savePicture(folder.file("nowhere/x.png"), picture()), SaveOutcome::Failed);
  EXPECT_EQ(savePicture(folder.file("pier.gif/x.png"), picture()), SaveOutcome::Failed);
  // A picture a GIF file cannot hold.
  Bitmap wide(70000, 1, PixelFormat::Indexed8);
  wide.fillZero();
  EXPECT_EQ(savePicture(path, wide), SaveOutcome::Failed);
  EXPECT_EQ(readBytes(path), "old picture");
  EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(SavePicture, WriteProtectedFileOrFolderFails) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may write anywhere";
  ScratchFolder folder;
  const std::string path = folder.write("pier.jpg", "old picture");
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(savePicture(path, picture()), SaveOutcome::Failed);
  EXPECT_EQ(readBytes(path), "old picture");
  ::chmod(folder.path().c_str(), 0555);
  EXPECT_EQ(savePicture(folder.file("new.png"), picture()), SaveOutcome::Failed);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(SavePicture, WriteFailingHalfWayLeavesTheOldFileWhole) {
  ScratchFolder folder;
  const std::string old = std::string(1000, 'o');
  for (const char* name : {"pier.bmp", "pier.png", "pier.jpg", "pier.gif"}) {
    const std::string path = folder.write(name, old);
    {
      const test::FileSizeLimit limit(4096);
      EXPECT_EQ(savePicture(path, picture(400, 300)), SaveOutcome::Failed) << name;
    }
    EXPECT_EQ(readBytes(path), old) << name;
  }
  EXPECT_EQ(filesIn(folder.path()), 4u) << "no temporary file is left";
}

// In a child process with a mount namespace of its own: a 64 KiB tmpfs holding an old picture,
// then a save that cannot fit. Exit codes: 0 as expected, 77 no namespace or mount here.
bool writeProcFile(const char* name, const std::string& text) {
  std::ofstream out(name);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

int saveOntoFullDisk(const std::string& mountPoint) {
  if (::unshare(CLONE_NEWNS) != 0) {
    // Without the right to mount, a user namespace of our own gives it, the user mapped to
    // itself so that files are still ours.
    const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
        !writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", uid + " " + uid + " 1") ||
        !writeProcFile("/proc/self/gid_map", gid + " " + gid + " 1"))
      return 77;
  }
  // Mounts made here must not reach the machine's own namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    return 77;
  const std::string path = mountPoint + "/pier.bmp";
  const std::string old(20000, 'o');
  {
    std::ofstream out(path, std::ios::binary);
    out << old;
  }
  if (savePicture(path, picture(300, 200)) != SaveOutcome::Failed)
    return 1;
  if (readBytes(path) != old)
    return 2;
  if (filesIn(mountPoint) != 1)
    return 3;
  // A picture that fits is still saved there.
  if (savePicture(path, picture(20, 20)) != SaveOutcome::Saved)
    return 4;
  return 0;
}

TEST(SavePicture, FullDiskLeavesTheOldFileWhole) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.file("disk"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    ::_exit(saveOntoFullDisk(folder.file("disk")));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no private mount namespace here; the file size limit test covers this";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that went wrong";
}

} // namespace
} // namespace lantavue
