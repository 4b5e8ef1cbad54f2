#include "core/files/atomic_file.h"

#include "core/base/error.h"
#include "support/core_files.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lantavue {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
  std::string file(const std::string& name) const { return folder_.file(name); }

  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::ScratchFolder folder_;
};

// Pieces are written in order, past the number one system call takes and with empty ones among
// them.
TEST_F(AtomicFileTest, PiecesAreWrittenOneAfterTheOther) {
  std::vector<std::string> texts;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    texts.push_back(i % 7 == 0 ? "" : std::to_string(i) + ",");
    expected += texts.back();
  }
  const std::vector<std::string_view> pieces(texts.begin(), texts.end());
  writeFileAtomically(file("pieces.txt"), pieces);
  EXPECT_EQ(test::readBytes(file("pieces.txt")), expected);
  writeFileAtomically(file("pieces.txt"), std::vector<std::string_view>{});
  EXPECT_EQ(test::readBytes(file("pieces.txt")), "");
}

// A save over a file keeps its owner and group where the process may set them: root keeps a
// user's file theirs. Another user who may write a file but not give it away replaces it as
// their own, as their save must still succeed.
TEST_F(AtomicFileTest, ASaveKeepsTheOwnerWhereTheProcessMaySetIt) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to another owner";
  constexpr uid_t kUser = 4321;
  constexpr gid_t kGroup = 8765;
  const std::string path = folder_.write("list.lst", "old");
  ASSERT_EQ(::chown(path.c_str(), kUser, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  writeFileAtomically(path, "new");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kUser);
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(test::readBytes(path), "new");

  ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool saved = false;
    if (::setgid(kGroup) == 0 && ::setuid(kUser) == 0) {
      try {
        writeFileAtomically(path, "by the user");
        saved = true;
      } catch (const LantavueError&) {
      }
    }
    ::_exit(saved ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(test::readBytes(path), "by the user");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kUser);
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(folderNames(), std::vector<std::string>{"list.lst"});
}

// A link is written through to the end of its chain, and a chain that ends nowhere gets its
// end created: the links stay links.
TEST_F(AtomicFileTest, LinksAreWrittenThroughEvenWhenTheirTargetIsMissing) {
  fs::create_directory(file("real"));
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links; // link name, what it points to
    std::string written;                                    // where the bytes must land
  } cases[] = {
      {"dangling, absolute", {{"a.ini", file("real/a-target.ini")}}, file("real/a-target.ini")},
      {"dangling, relative", {{"b.ini", "real/b-target.ini"}}, file("real/b-target.ini")},
      {"chain ending nowhere",
       {{"c.ini", "c2.ini"}, {"c2.ini", "real/c-target.ini"}},
       file("real/c-target.ini")},
  };
  for (const auto& c : cases) {
    for (const auto& [name, target] : c.links)
      fs::create_symlink(target, file(name));
    const std::string path = file(c.links.front().first);
    writeFileAtomically(path, c.what);
    EXPECT_EQ(test::readBytes(c.written), c.what) << c.what;
    for (const auto& link : c.links)
      EXPECT_TRUE(fs::is_symlink(file(link.first))) << c.what << ": " << link.first;
    writeFileAtomically(path, "again");
    EXPECT_EQ(test::readBytes(c.written), "again") << c.what;
  }
  fs::create_symlink("loop2.ini", file("loop1.ini"));
  fs::create_symlink("loop1.ini", file("loop2.ini"));
  EXPECT_THROW(writeFileAtomically(file("loop1.ini"), "x"), LantavueError);
}

// Where a save could only name its temporary, one cut short leaves it under a fixed name,
// and the next save of the same file removes it.
TEST_F(AtomicFileTest, NextSaveRemovesATemporaryLeftBehind) {
  folder_.write("list.lst", "old");
  folder_.write(".list.lst.lantavue-tmp", "half a sa");
  writeFileAtomically(file("list.lst"), "new");
  EXPECT_EQ(test::readBytes(file("list.lst")), "new");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"list.lst"});
}

// Saves killed at random moments: the file is always the old one or the new one whole, and
// the folder holds nothing else once the next save has run. Where the file system can create
// unnamed files, the killed save itself leaves nothing in all but a rare case (a kill between
// naming the finished temporary and renaming it: microseconds, longer on a busy machine), where
// a named temporary would be left by most kills.
TEST_F(AtomicFileTest, KilledSavesLeaveTheOldOrTheNewFileAndNothingElse) {
  const std::string path = file("settings.ini");
  const std::string oldBytes(4 << 20, 'o');
  const std::string newBytes(6 << 20, 'n');
  const int probe = ::open(folder_.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  const bool unnamedTemporaries = probe >= 0;
  if (probe >= 0)
    ::close(probe);

  const auto started = std::chrono::steady_clock::now();
  writeFileAtomically(path, newBytes);
  const auto saveTime = std::chrono::steady_clock::now() - started;

  std::mt19937 random(20240607);
  int leftBehind = 0;
  int stoppedBeforeTheRename = 0;
  constexpr int kTrials = 30;
  for (int trial = 0; trial < kTrials; ++trial) {
    writeFileAtomically(path, oldBytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      writeFileAtomically(path, newBytes);
      ::_exit(0);
    }
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 3 / 2);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string now = test::readBytes(path);
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "trial " << trial << ": " << now.size();
    stoppedBeforeTheRename += now == oldBytes;
    const std::vector<std::string> names = folderNames();
    if (names != std::vector<std::string>{"settings.ini"}) {
      ++leftBehind;
      EXPECT_EQ(names, (std::vector<std::string>{".settings.ini.lantavue-tmp", "settings.ini"}));
    }
  }
  // Kills spread over a save's length: some land in the middle.
  EXPECT_GT(stoppedBeforeTheRename, 0);
  writeFileAtomically(path, oldBytes);
  EXPECT_EQ(folderNames(), std::vector<std::string>{"settings.ini"});
  if (unnamedTemporaries)
    EXPECT_LE(leftBehind, kTrials / 10) << "killed saves left their temporary";
}

} // namespace
} // namespace lantavue
