#pragma once

// Files for the core tests: committed fixtures and a scratch folder per test.
// Header-only and free of Qt, so every core test can include it without a library.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lantavue::test {

inline std::string fixturePath(const std::string& relativeName) {
  return std::string(LANTAVUE_FIXTURES_DIR) + "/" + relativeName;
}

// A fixture's bytes; a missing fixture fails the test rather than passing for an empty file.
inline std::vector<std::uint8_t> readFixture(const std::string& relativeName) {
  std::ifstream in(fixturePath(relativeName), std::ios::binary);
  EXPECT_TRUE(in) << relativeName;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole file, or "" when there is none.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder that lives as long as the object.
class ScratchFolder {
public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "lantavue-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch folder from " + pattern);
    path_ = pattern;
  }

  ~ScratchFolder() {
    // A test may have taken the owner's rights to the folder away; removal needs them back.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes the bytes to the named file, replacing it, and returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary);
    EXPECT_TRUE(out) << target;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
  }

  std::string write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

private:
  std::string path_;
};

} // namespace lantavue::test
