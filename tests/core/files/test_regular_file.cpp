#include "core/files/regular_file.h"

#include "core/base/error.h"
#include "core/files/atomic_file.h"
#include "core/files/ini_file.h"
#include "core/playlist/playlist_file.h"
#include "support/core_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace lantavue {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
  // A FIFO that nobody writes to: an ordinary open of it would wait for a writer for ever.
  std::string fifo(const std::string& name) const {
    const std::string path = folder_.file(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  test::ScratchFolder folder_;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpen) {
  const std::string regular = folder_.write("a.jpg", "12345");
  fs::create_symlink(regular, folder_.file("link.jpg"));
  fs::create_symlink("/dev/zero", folder_.file("zero.jpg"));
  const struct {
    std::string path;
    RegularFile::Failure failure;
  } cases[] = {
      {regular, RegularFile::Failure::None},
      {folder_.file("link.jpg"), RegularFile::Failure::None},
      {folder_.file("missing.jpg"), RegularFile::Failure::CannotOpen},
      {folder_.path(), RegularFile::Failure::NotRegular},
      {fifo("fifo.png"), RegularFile::Failure::NotRegular},
      {folder_.file("zero.jpg"), RegularFile::Failure::NotRegular},
      {"/dev/null", RegularFile::Failure::NotRegular},
  };
  for (const auto& c : cases) {
    const RegularFile file(c.path);
    EXPECT_EQ(file.failure(), c.failure) << c.path;
    EXPECT_EQ(file.isOpen(), c.failure == RegularFile::Failure::None) << c.path;
    if (file.isOpen())
      EXPECT_EQ(file.size(), 5u) << c.path;
  }
}

// A FIFO under the settings file's name: read as an empty file (the defaults), and the save at
// close reports that it cannot write rather than blocking or replacing it.
TEST_F(RegularFileTest, SettingsFileThatIsAFifoReadsEmptyAndIsNotWritten) {
  const std::string path = fifo("lantavue.ini");
  IniFile ini(path);
  EXPECT_TRUE(ini.keys("Lantavue").empty());
  ini.writeString("Lantavue", "Folder", "/pictures");
  try {
    ini.save();
    ADD_FAILURE() << "the FIFO was written";
  } catch (const LantavueError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  EXPECT_TRUE(fs::is_fifo(path));
}

// A FIFO chosen as a playlist reads as an empty one, as an unreadable file does, and is not
// written over.
TEST_F(RegularFileTest, PlaylistThatIsAFifoReadsEmptyAndIsNotWritten) {
  const std::string path = fifo("list.lst");
  const PlaylistContents read = ReadPlaylist(path);
  EXPECT_EQ(read.Folder, "");
  EXPECT_TRUE(read.Entries.empty());
  EXPECT_THROW(WritePlaylist(path, {"/pictures", 0, {{"a.jpg", true}}}), LantavueError);
  EXPECT_TRUE(fs::is_fifo(path));
}

} // namespace
} // namespace lantavue
