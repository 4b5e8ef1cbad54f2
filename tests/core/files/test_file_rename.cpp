#include "core/files/file_rename.h"

#include "support/core_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lantavue {
namespace {

using Names = std::map<std::string, int>; // each name of the folder and the file it names

// One folder of a file system in memory, with the errors its calls give. A failure is keyed by
// the call as it is logged ("link /d/a /d/b") or by the call's name alone for all of that kind.
class FakeFileSystem {
public:
  FakeFileSystem(bool ignoresCase, Names names, std::map<std::string, int> failures)
      : ignoresCase_(ignoresCase), names_(std::move(names)), failures_(std::move(failures)) {}

  RenameCalls calls() {
    RenameCalls c;
    c.renameNoReplace = [this](const std::string& from, const std::string& to) {
      return call("renameNoReplace", from, to, [&](auto source, auto target) {
        if (target != names_.end())
          return EEXIST;
        move(source, to);
        return 0;
      });
    };
    c.link = [this](const std::string& from, const std::string& to) {
      return call("link", from, to, [&](auto source, auto target) {
        if (target != names_.end())
          return EEXIST;
        names_[to] = source->second;
        return 0;
      });
    };
    c.unlink = [this](const std::string& path) {
      return call("unlink", path, {}, [&](auto source, auto) {
        names_.erase(source);
        return 0;
      });
    };
    // Two names of one file, or one name found under two spellings: rename(2) does nothing.
    c.rename = [this](const std::string& from, const std::string& to) {
      return call("rename", from, to, [&](auto source, auto target) {
        if (target != names_.end() && target->second == source->second)
          return 0;
        if (target != names_.end())
          names_.erase(target);
        move(source, to);
        return 0;
      });
    };
    c.identify = [this](const std::string& path, RenameCalls::Identity& identity) {
      return call("identify", path, {}, [&](auto source, auto) {
        identity = {1, static_cast<ino_t>(source->second)};
        return 0;
      });
    };
    return c;
  }

  const Names& names() const { return names_; }
  const std::vector<std::string>& log() const { return log_; }

private:
  Names::iterator find(const std::string& name) {
    if (!ignoresCase_)
      return names_.find(name);
    return std::find_if(names_.begin(), names_.end(), [&](const auto& entry) {
      return std::equal(name.begin(), name.end(), entry.first.begin(), entry.first.end(),
                        [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    });
  }

  void move(Names::iterator source, const std::string& to) {
    const int file = source->second;
    names_.erase(source);
    names_[to] = file;
  }

  template <typename Body>
  int call(const char* what, const std::string& first, const std::string& second, Body body) {
    std::string line = std::string(what) + " " + first;
    if (!second.empty())
      line += " " + second;
    log_.push_back(line);
    for (const std::string& key : {line, std::string(what)})
      if (const auto failure = failures_.find(key); failure != failures_.end())
        return failure->second;
    const auto source = find(first);
    if (source == names_.end())
      return ENOENT;
    return body(source, second.empty() ? names_.end() : find(second));
  }

  bool ignoresCase_;
  Names names_;
  std::map<std::string, int> failures_;
  std::vector<std::string> log_;
};

// File systems by what their calls do, as the kernel and the FUSE drivers answer.
const std::map<std::string, int> kNoReplaceRename{};                      // ext4, tmpfs
const std::map<std::string, int> kLinksOnly{{"renameNoReplace", EINVAL}}; // ntfs-3g
const std::map<std::string, int> kNeither{{"renameNoReplace", EINVAL}, {"link", EPERM}}; // FAT

std::map<std::string, int> with(std::map<std::string, int> failures,
                                std::map<std::string, int> more) {
  failures.merge(more);
  return failures;
}

TEST(RenameWithoutReplacing, EveryWayAFileSystemAnswers) {
  struct Case {
    const char* what;
    std::map<std::string, int> failures;
    bool ignoresCase;
    Names before;
    const char* from;
    const char* to;
    bool renamed;
    Names after;
  };
  const Names pier{{"/d/pier.jpg", 1}};
  const Names pierQuay{{"/d/pier.jpg", 1}, {"/d/quay.jpg", 2}};
  const Names harbour{{"/d/harbour.jpg", 1}};
  const Names upper{{"/d/Pier.JPG", 1}};
  const Names lower{{"/d/Pier.jpg", 1}};
  const Case cases[] = {
      {"no-replace rename", kNoReplaceRename, false, pier, "/d/pier.jpg", "/d/harbour.jpg", true,
       harbour},
      {"no-replace rename, name taken", kNoReplaceRename, false, pierQuay, "/d/pier.jpg",
       "/d/quay.jpg", false, pierQuay},
      {"no-replace rename refused for another reason, no second way",
       with(kNoReplaceRename, {{"renameNoReplace", EACCES}}), false, pier, "/d/pier.jpg",
       "/d/harbour.jpg", false, pier},
      {"the file is gone", kNoReplaceRename, false, pier, "/d/gone.jpg", "/d/harbour.jpg", false,
       pier},
      {"link then unlink (EINVAL)", kLinksOnly, false, pier, "/d/pier.jpg", "/d/harbour.jpg", true,
       harbour},
      {"link then unlink (ENOSYS)",
       {{"renameNoReplace", ENOSYS}},
       false,
       pier,
       "/d/pier.jpg",
       "/d/harbour.jpg",
       true,
       harbour},
      {"link then unlink (EOPNOTSUPP)",
       {{"renameNoReplace", EOPNOTSUPP}},
       false,
       pier,
       "/d/pier.jpg",
       "/d/harbour.jpg",
       true,
       harbour},
      {"link, name taken", kLinksOnly, false, pierQuay, "/d/pier.jpg", "/d/quay.jpg", false,
       pierQuay},
      {"link refused for another reason", with(kLinksOnly, {{"link", EACCES}}), false, pier,
       "/d/pier.jpg", "/d/harbour.jpg", false, pier},
      {"unlink refused: the new name goes again",
       with(kLinksOnly, {{"unlink /d/pier.jpg", EACCES}}), false, pier, "/d/pier.jpg",
       "/d/harbour.jpg", false, pier},
      {"no links (EPERM): checked, then renamed", kNeither, false, pier, "/d/pier.jpg",
       "/d/harbour.jpg", true, harbour},
      {"no links (EOPNOTSUPP)",
       {{"renameNoReplace", EINVAL}, {"link", EOPNOTSUPP}},
       false,
       pier,
       "/d/pier.jpg",
       "/d/harbour.jpg",
       true,
       harbour},
      {"no links (ENOSYS)",
       {{"renameNoReplace", ENOSYS}, {"link", ENOSYS}},
       false,
       pier,
       "/d/pier.jpg",
       "/d/harbour.jpg",
       true,
       harbour},
      {"no more links for this file (EMLINK)",
       {{"renameNoReplace", EINVAL}, {"link", EMLINK}},
       false,
       pier,
       "/d/pier.jpg",
       "/d/harbour.jpg",
       true,
       harbour},
      {"no links, name taken: never renamed over", kNeither, false, pierQuay, "/d/pier.jpg",
       "/d/quay.jpg", false, pierQuay},
      {"no links, the name cannot be looked at", with(kNeither, {{"identify", EACCES}}), false,
       pier, "/d/pier.jpg", "/d/harbour.jpg", false, pier},
      {"no links, the rename refused", with(kNeither, {{"rename", EROFS}}), false, pier,
       "/d/pier.jpg", "/d/harbour.jpg", false, pier},

      // A new spelling of the same name.
      {"spelling, case kept apart", kNoReplaceRename, false, upper, "/d/Pier.JPG", "/d/Pier.jpg",
       true, lower},
      {"spelling, case kept apart, links", kLinksOnly, false, upper, "/d/Pier.JPG", "/d/Pier.jpg",
       true, lower},
      {"spelling, case ignored, no-replace rename", kNoReplaceRename, true, upper, "/d/Pier.JPG",
       "/d/Pier.jpg", true, lower},
      {"spelling, case ignored, links", kLinksOnly, true, upper, "/d/Pier.JPG", "/d/Pier.jpg", true,
       lower},
      {"spelling, case ignored, no links", kNeither, true, upper, "/d/Pier.JPG", "/d/Pier.jpg",
       true, lower},
      {"spelling, case ignored, the hidden name taken",
       kNeither,
       true,
       {{"/d/Pier.JPG", 1}, {"/d/.lantavue-rename-0", 2}},
       "/d/Pier.JPG",
       "/d/Pier.jpg",
       true,
       {{"/d/Pier.jpg", 1}, {"/d/.lantavue-rename-0", 2}}},
      {"spelling, case ignored, the last move refused: the file goes back",
       with(kLinksOnly, {{"link /d/.lantavue-rename-0 /d/Pier.jpg", EACCES}}), true, upper,
       "/d/Pier.JPG", "/d/Pier.jpg", false, upper},
      {"case ignored, another file has the name in other letters",
       kLinksOnly,
       true,
       {{"/d/Pier.JPG", 1}, {"/d/harbour.jpg", 2}},
       "/d/Pier.JPG",
       "/d/HARBOUR.jpg",
       false,
       {{"/d/Pier.JPG", 1}, {"/d/harbour.jpg", 2}}},
      {"spelling, case kept apart, another file has it",
       kNoReplaceRename,
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 2}},
       "/d/Pier.JPG",
       "/d/Pier.jpg",
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 2}}},
      {"spelling, a second link of the file has it",
       kNoReplaceRename,
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 1}},
       "/d/Pier.JPG",
       "/d/Pier.jpg",
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 1}}},
      {"spelling, a second link of the file has it, no links",
       kNeither,
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 1}},
       "/d/Pier.JPG",
       "/d/Pier.jpg",
       false,
       {{"/d/Pier.JPG", 1}, {"/d/Pier.jpg", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFileSystem disk(c.ignoresCase, c.before, c.failures);
    EXPECT_EQ(renameWithoutReplacing(c.from, c.to, disk.calls()), c.renamed);
    EXPECT_EQ(disk.names(), c.after);
  }
}

TEST(RenameWithoutReplacing, ItsOwnPathSucceedsWithoutTouchingTheFile) {
  for (const auto& failures : {kNoReplaceRename, kLinksOnly, kNeither}) {
    FakeFileSystem disk(true, {{"/d/pier.jpg", 1}}, failures);
    EXPECT_TRUE(renameWithoutReplacing("/d/pier.jpg", "/d/./pier.jpg", disk.calls()));
    EXPECT_EQ(disk.log(), std::vector<std::string>{"identify /d/pier.jpg"});
    EXPECT_FALSE(renameWithoutReplacing("/d/gone.jpg", "/d/gone.jpg", disk.calls()));
    EXPECT_EQ(disk.names(), (Names{{"/d/pier.jpg", 1}}));
  }
}

// The real system calls, on the file system of the scratch folder.
TEST(RenameWithoutReplacing, OnThisMachinesDisk) {
  test::ScratchFolder folder;
  const std::string pier = folder.write("pier.jpg", "pier");
  folder.write("quay.jpg", "quay");
  EXPECT_FALSE(renameWithoutReplacing(pier, folder.file("quay.jpg")));
  EXPECT_TRUE(renameWithoutReplacing(pier, folder.file("harbour.jpg")));
  EXPECT_EQ(test::readBytes(folder.file("harbour.jpg")), "pier");
  EXPECT_EQ(test::readBytes(folder.file("quay.jpg")), "quay");
  EXPECT_FALSE(std::filesystem::exists(pier));
}

// The real calls on the file systems of Windows disks, as Debian's drivers give them: an image
// mounted in a mount namespace of a child process, so that nothing reaches the machine's own.
struct RealDisk {
  const char* name;
  std::vector<std::string> make;  // "IMAGE" stands for the image file
  std::vector<std::string> mount; // and "FOLDER" for the mount point
  bool fuse;
  bool ignoresCase;
  bool keepsSpelling; // lists names as they were written (lowntfs-3g's ignore_case lowers them)
};

std::string findTool(const std::string& name) {
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string candidate = path.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

bool kernelHas(const std::string& fileSystem) {
  const std::string known = test::readBytes("/proc/filesystems");
  return known.find("\t" + fileSystem + "\n") != std::string::npos;
}

// Runs the command with the image and folder put in; its output goes, so that the test's stays
// readable. Gives its exit status, or -1 when it could not run.
int run(std::vector<std::string> command, const std::string& image, const std::string& folder) {
  for (std::string& word : command)
    word = word == "IMAGE" ? image : word == "FOLDER" ? folder : word;
  command[0] = findTool(command[0]);
  std::vector<char*> argv;
  for (std::string& word : command)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += name + " ";
  return text;
}

// The renames on the mounted disk; gives what went wrong, one line each.
std::string renamesOn(const std::string& disk, bool ignoresCase, bool keepsSpelling) {
  std::string wrong;
  const auto expect = [&](bool holds, const std::string& what) {
    if (!holds)
      wrong += what + "\n";
  };
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(disk + "/" + name, std::ios::binary) << bytes;
  };
  const auto at = [&](const std::string& name) { return disk + "/" + name; };
  write("pier.jpg", "pier");
  write("quay.jpg", "quay");
  expect(!renameWithoutReplacing(at("pier.jpg"), at("quay.jpg")), "pier.jpg replaced quay.jpg");
  expect(test::readBytes(at("quay.jpg")) == "quay", "quay.jpg changed");
  expect(renameWithoutReplacing(at("pier.jpg"), at("harbour.jpg")), "pier.jpg not renamed");
  expect(test::readBytes(at("harbour.jpg")) == "pier", "harbour.jpg is not the old pier.jpg");
  expect(!renameWithoutReplacing(at("gone.jpg"), at("other.jpg")), "a missing file renamed");

  struct stat before {};
  ::stat(at("harbour.jpg").c_str(), &before);
  expect(renameWithoutReplacing(at("harbour.jpg"), at("harbour.jpg")), "own name refused");
  struct stat after {};
  ::stat(at("harbour.jpg").c_str(), &after);
  expect(before.st_ino == after.st_ino && before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
             before.st_ctim.tv_nsec == after.st_ctim.tv_nsec,
         "renaming to its own name touched the file");

  write("Sand.JPG", "sand");
  if (ignoresCase) {
    expect(!renameWithoutReplacing(at("Sand.JPG"), at("HARBOUR.jpg")),
           "Sand.JPG replaced harbour.jpg, or took its name in other letters");
    expect(test::readBytes(at("harbour.jpg")) == "pier", "harbour.jpg changed");
  }
  expect(renameWithoutReplacing(at("Sand.JPG"), at("Sand.jpg")), "Sand.JPG not renamed");
  expect(test::readBytes(at("Sand.jpg")) == "sand", "Sand.jpg is not the old Sand.JPG");
  std::vector<std::string> expected{"harbour.jpg", "quay.jpg",
                                    keepsSpelling ? "Sand.jpg" : "sand.jpg"};
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> names = namesIn(disk);
  expect(names == expected, "the disk holds " + joined(names) + "instead of " + joined(expected));
  return wrong;
}

class RenameOnARealDisk : public ::testing::TestWithParam<RealDisk> {};

TEST_P(RenameOnARealDisk, NeverReplacesAndTakesTheNewSpelling) {
  const RealDisk& disk = GetParam();
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting an image needs root";
  for (const std::vector<std::string>* command : {&disk.make, &disk.mount})
    if (findTool(command->front()).empty())
      GTEST_SKIP() << command->front() << " is not installed";
  if (disk.fuse && ::access("/dev/fuse", R_OK | W_OK) != 0)
    GTEST_SKIP() << "no /dev/fuse here";
  if (!disk.fuse && !kernelHas(disk.mount[2]))
    GTEST_SKIP() << "this kernel has no " << disk.mount[2];

  test::ScratchFolder folder;
  const std::string image = folder.file("disk.img");
  const std::string mountPoint = folder.mkdir("disk");
  ASSERT_EQ(::truncate(folder.write("disk.img", "").c_str(), 16 << 20), 0);
  ASSERT_EQ(run(disk.make, image, mountPoint), 0) << "the image was not made";

  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    const auto finish = [&](int code, const std::string& text) {
      (void)!::write(report[1], text.data(), text.size());
      ::_exit(code);
    };
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
      finish(77, std::string("no private mount namespace: ") + std::strerror(errno));
    if (run(disk.mount, image, mountPoint) != 0)
      finish(77, "the image could not be mounted here");
    const std::string wrong = renamesOn(mountPoint, disk.ignoresCase, disk.keepsSpelling);
    if (::umount2(mountPoint.c_str(), 0) != 0)
      ::umount2(mountPoint.c_str(), MNT_DETACH);
    finish(0, wrong);
  }
  ::close(report[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child stopped by a signal";
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << text;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(text, "");
}

INSTANTIATE_TEST_SUITE_P(WindowsDisks, RenameOnARealDisk,
                         ::testing::Values(
                             // fuse, ignoresCase, keepsSpelling
                             RealDisk{"Ntfs3g",
                                      {"mkntfs", "-q", "-F", "-f", "IMAGE"},
                                      {"ntfs-3g", "IMAGE", "FOLDER"},
                                      true,
                                      false,
                                      true},
                             RealDisk{"Ntfs3gIgnoringCase",
                                      {"mkntfs", "-q", "-F", "-f", "IMAGE"},
                                      {"lowntfs-3g", "-o", "ignore_case", "IMAGE", "FOLDER"},
                                      true,
                                      true,
                                      false},
                             RealDisk{"VfatInTheKernel",
                                      {"mkfs.vfat", "IMAGE"},
                                      {"mount", "-t", "vfat", "-o", "loop", "IMAGE", "FOLDER"},
                                      false,
                                      true,
                                      true},
                             RealDisk{"VfatThroughFuse",
                                      {"mkfs.vfat", "IMAGE"},
                                      {"fusefat", "-o", "rw+", "IMAGE", "FOLDER"},
                                      true,
                                      true,
                                      true}),
                         [](const ::testing::TestParamInfo<RealDisk>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace lantavue
