#include "core/files/mapped_file.h"

#include "support/core_files.h"
#include "support/manual_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lantavue {
namespace {

class MappedFileTest : public ::testing::Test {
protected:
  // A file of `pages` pages of 'x', open for reading.
  int openPages(const std::string& name, std::size_t pages) {
    path_ = folder_.write(name, std::string(pages * pageSize(), 'x'));
    fds_.push_back(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    return fds_.back();
  }
  static std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
  void TearDown() override { closeFiles(); }
  void closeFiles() {
    for (const int fd : fds_)
      ::close(fd);
    fds_.clear();
  }

  test::ScratchFolder folder_;
  std::string path_;
  std::vector<int> fds_;
};

// Another program truncating the file while it is mapped must not stop this one: the bytes
// past the new end read as zeros, those before it as they were.
TEST_F(MappedFileTest, AFileTruncatedWhileMappedReadsAsZerosPastItsNewEnd) {
  const std::size_t size = 3 * pageSize() + 100;
  const std::optional<MappedFile> mapped = MappedFile::map(openPages("shrinks", 4), size);
  ASSERT_TRUE(mapped);
  ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(pageSize() + 10)), 0);
  const std::string_view bytes = mapped->bytes();
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(bytes.substr(0, pageSize() + 10), std::string(pageSize() + 10, 'x'));
  EXPECT_EQ(bytes.substr(2 * pageSize()), std::string(size - 2 * pageSize(), '\0'));
}

// Bus errors elsewhere keep their own outcome: the process still stops.
TEST_F(MappedFileTest, OtherBusErrorsStillStopTheProgram) {
  const std::optional<MappedFile> mapped = MappedFile::map(openPages("mapped", 1), pageSize());
  ASSERT_TRUE(mapped); // the handler is in place from here on
  const int other = openPages("other", 2);
  void* raw = ::mmap(nullptr, 2 * pageSize(), PROT_READ, MAP_PRIVATE, other, 0);
  ASSERT_NE(raw, MAP_FAILED);
  ASSERT_EQ(::truncate(path_.c_str(), 0), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    volatile char byte = static_cast<const char*>(raw)[pageSize()];
    (void)byte;
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::munmap(raw, 2 * pageSize());
}

// The memory goes at once; the last reference to a file deleted meanwhile, which frees its
// pages, only when the runner's task runs.
TEST_F(MappedFileTest, AMappingLetGoOfInTheBackgroundLeavesTheFileToItsTask) {
  const auto isMapped = [](const void* at) {
    unsigned char resident = 0;
    return ::mincore(const_cast<void*>(at), 1, &resident) == 0;
  };
  std::optional<MappedFile> mapped = MappedFile::map(openPages("released", 2), 2 * pageSize());
  ASSERT_TRUE(mapped);
  const char* const data = mapped->bytes().data();
  closeFiles(); // the mapping's reference is the only one left
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  const auto held = [this] {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error).string() == path_ + " (deleted)")
        return true;
    }
    return false;
  };
  test::ManualRunner runner;
  releaseInBackground(std::move(*mapped), runner);
  EXPECT_FALSE(isMapped(data));
  EXPECT_TRUE(held());
  runner.runAll();
  EXPECT_FALSE(held());
}

TEST_F(MappedFileTest, EmptyFilesAreNotMapped) {
  EXPECT_FALSE(MappedFile::map(openPages("empty", 0), 0));
}

} // namespace
} // namespace lantavue
