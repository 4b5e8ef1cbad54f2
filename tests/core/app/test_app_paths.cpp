#include "core/app/app_paths.h"

#include "support/core_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace lantavue {
namespace {

struct SettingsCase {
  std::string program;
  bool writable;
  ConfigEnvironment env;
  std::string expected;
};

TEST(SettingsPathTest, BesideTheProgramUnlessItsFolderIsReadOnly) {
  const std::vector<SettingsCase> cases = {
      {"/home/ann/.local/bin/lantavue",
       true,
       {"", "/home/ann"},
       "/home/ann/.local/bin/lantavue.ini"},
      {"/usr/bin/lantavue", true, {"/cfg", "/home/ann"}, "/usr/bin/lantavue.ini"},
      {"/usr/bin/lantavue", false, {"/cfg", "/home/ann"}, "/cfg/lantavue/lantavue.ini"},
      {"/usr/bin/lantavue", false, {"", "/home/ann"}, "/home/ann/.config/lantavue/lantavue.ini"},
      // A relative XDG_CONFIG_HOME is ignored.
      {"/usr/bin/lantavue", false, {"cfg", "/home/ann"}, "/home/ann/.config/lantavue/lantavue.ini"},
      {"/usr/bin/lantavue", false, {"", "/"}, "/.config/lantavue/lantavue.ini"},
      // The file follows the program's name, as the one beside it does.
      {"/opt/bin/viewer.bin", false, {"/cfg", "/h"}, "/cfg/viewer/viewer.ini"},
  };
  for (const SettingsCase& c : cases)
    EXPECT_EQ(settingsPathFor(c.program, c.writable, c.env), c.expected)
        << c.program << " writable=" << c.writable << " XDG_CONFIG_HOME=" << c.env.xdgConfigHome;
}

TEST(SettingsPathTest, ReadOnlyFolderIsNotWritable) {
  const test::ScratchFolder folder;
  EXPECT_TRUE(folderWritable(folder.path()));
  EXPECT_FALSE(folderWritable(folder.file("missing")));
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write into any folder";
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
  EXPECT_FALSE(folderWritable(folder.path()));
}

class SettingsPathOfProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* value = std::getenv("XDG_CONFIG_HOME"))
      saved_ = value;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  test::ScratchFolder program;
  test::ScratchFolder config;

private:
  std::optional<std::string> saved_;
};

TEST_F(SettingsPathOfProgramTest, WritableProgramFolderKeepsTheFileBesideIt) {
  EXPECT_EQ(settingsPathOfProgram(program.file("lantavue")), program.file("lantavue.ini"));
  EXPECT_FALSE(std::filesystem::exists(config.file("lantavue")));
}

TEST_F(SettingsPathOfProgramTest, ProgramFolderThatCannotTakeFilesUsesTheConfigFolder) {
  // A folder that does not exist cannot take files for anyone, root included.
  const std::string expected = config.file("lantavue/lantavue.ini");
  EXPECT_EQ(settingsPathOfProgram(program.file("gone/lantavue")), expected);
  EXPECT_TRUE(std::filesystem::is_directory(config.file("lantavue")))
      << "the folder is made so the first close can write there";
}

} // namespace
} // namespace lantavue
