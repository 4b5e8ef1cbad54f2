/*
 * Makes a uniquely named folder in the constructor, builds paths inside it, and deletes the whole
 * tree in the destructor.
 */
#include "bench/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lantavue::bench {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lantavue-bench-XXXXXX").string();
  // mkdtemp writes the name it chose over the X characters, so pattern then holds the real path.
  if (!mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "Cannot make a temporary folder");
  path_ = std::move(pattern);
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing filesystem_error out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(std::string_view name) const {
  std::string full = path_;
  full += '/';
  full += name;
  return full;
}

} // namespace lantavue::bench
