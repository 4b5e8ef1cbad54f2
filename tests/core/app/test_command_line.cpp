#include "core/app/command_line.h"

#include "support/core_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lantavue {
namespace {

using Action = CommandLine::Action;
using Kind = StartTarget::Kind;

struct ParseCase {
  std::vector<std::string> arguments;
  Action action;
  std::string path;
};

TEST(CommandLineTest, ParsesEachForm) {
  const std::vector<ParseCase> cases = {
      {{}, Action::Start, ""},
      {{"/pictures/harbour"}, Action::Start, "/pictures/harbour"},
      {{"harbour"}, Action::Start, "/home/ann/harbour"},
      {{"./harbour/../boats/"}, Action::Start, "/home/ann/boats"},
      {{"../../.."}, Action::Start, "/"},
      {{"/"}, Action::Start, "/"},
      {{"//pictures//pier.jpg"}, Action::Start, "/pictures/pier.jpg"},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"pier.jpg", "--version"}, Action::Version, ""},
      {{"--", "--help"}, Action::Start, "/home/ann/--help"},
      {{"-"}, Action::Start, "/home/ann/-"},
      {{"--stretch"}, Action::Error, ""},
      {{"-platform", "xcb"}, Action::Error, ""},
      {{"a.jpg", "b.jpg"}, Action::Error, ""},
      {{""}, Action::Error, ""},
  };
  for (const ParseCase& c : cases) {
    const CommandLine parsed = parseCommandLine(c.arguments, "/home/ann");
    const std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << label;
    EXPECT_EQ(parsed.path, c.path) << label;
    EXPECT_EQ(parsed.error.empty(), c.action != Action::Error) << label;
  }
}

TEST(CommandLineTest, ErrorsNameWhatWasWrong) {
  EXPECT_EQ(parseCommandLine({"--stretch"}, "/").error, "unknown option '--stretch'");
  EXPECT_EQ(parseCommandLine({"a", "b"}, "/").error, "only one PATH can be given");
}

TEST(CommandLineTest, UsageNamesTheProgramAndBothOptions) {
  const std::string usage = usageText("lantavue");
  EXPECT_TRUE(usage.starts_with("Usage: lantavue [PATH]\n"));
  EXPECT_NE(usage.find("--help"), std::string::npos);
  EXPECT_NE(usage.find("--version"), std::string::npos);
}

struct TargetCase {
  std::string path;
  PathType type;
  Kind kind;
  std::string targetPath;
  std::string picture;
};

TEST(StartTargetTest, ClassifiesByWhatThePathIs) {
  const std::vector<TargetCase> cases = {
      {"", PathType::Missing, Kind::None, "", ""},
      {"/pictures", PathType::Folder, Kind::Folder, "/pictures", ""},
      {"/pictures/pier.jpg", PathType::File, Kind::Picture, "/pictures", "pier.jpg"},
      {"/pictures/Pier.JPG", PathType::File, Kind::Picture, "/pictures", "Pier.JPG"},
      {"/b.bmp", PathType::File, Kind::Picture, "/", "b.bmp"},
      {"/p/c.gif", PathType::File, Kind::Picture, "/p", "c.gif"},
      {"/p/d.png", PathType::Missing, Kind::Picture, "/p", "d.png"},
      {"/lists/Harbour.LST", PathType::File, Kind::Playlist, "/lists/Harbour.LST", ""},
      {"/lists/gone.lst", PathType::Missing, Kind::Playlist, "/lists/gone.lst", ""},
      // A folder is a folder whatever its name ends in.
      {"/p/album.jpg", PathType::Folder, Kind::Folder, "/p/album.jpg", ""},
      {"/p/old.lst", PathType::Folder, Kind::Folder, "/p/old.lst", ""},
      // Any other file lists its folder, whatever its name.
      {"/p/notes.txt", PathType::File, Kind::Picture, "/p", "notes.txt"},
      {"/p/photo.jpeg", PathType::File, Kind::Picture, "/p", "photo.jpeg"},
      {"/p.d/readme", PathType::File, Kind::Picture, "/p.d", "readme"},
      // A path that is not there meets the folder command's own messages.
      {"/nowhere", PathType::Missing, Kind::Folder, "/nowhere", ""},
      {"/p/gone.jpeg", PathType::Missing, Kind::Folder, "/p/gone.jpeg", ""},
  };
  for (const TargetCase& c : cases) {
    const StartTarget target = startTargetFor(c.path, c.type);
    EXPECT_EQ(target.kind, c.kind) << c.path;
    EXPECT_EQ(target.path, c.targetPath) << c.path;
    EXPECT_EQ(target.picture, c.picture) << c.path;
  }
}

TEST(StartTargetTest, TellsFoldersFilesAndMissingPathsApart) {
  const test::ScratchFolder folder;
  const std::string file = folder.write("pier.jpg", "x");
  EXPECT_EQ(pathTypeOf(folder.path()), PathType::Folder);
  EXPECT_EQ(pathTypeOf(file), PathType::File);
  EXPECT_EQ(pathTypeOf(folder.file("gone.jpg")), PathType::Missing);
  std::filesystem::create_symlink(folder.path(), folder.file("link"));
  EXPECT_EQ(pathTypeOf(folder.file("link")), PathType::Folder) << "links are followed";
}

} // namespace
} // namespace lantavue
