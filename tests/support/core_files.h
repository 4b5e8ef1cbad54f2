#pragma once

// Files for the core tests: committed fixtures and a scratch folder per test.
// Header-only and free of Qt, so every core test can include it without a library.

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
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

} // namespace lantavue::test
