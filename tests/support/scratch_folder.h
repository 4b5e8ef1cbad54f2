#pragma once

// A fresh folder for the tests', benchmarks' and fuzzers' files. Header-only and free of Qt and
// GoogleTest, so every target can include it without a library.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace lantavue::test {

// An empty folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
// Failures throw: a test that cannot make its files must stop rather than pass on nothing.
class ScratchFolder {
public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string pattern =
        (std::filesystem::absolute(base) / "lantavue-XXXXXX").lexically_normal().string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(),
                              "cannot make a scratch folder from " + pattern);
    path_ = std::move(pattern);
  }

  ~ScratchFolder() {
    std::error_code ignored;
    restoreOwnerRights(path_);
    std::filesystem::remove_all(path_, ignored);
  }

  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

  std::string file(std::string_view name) const {
    std::string full = path_;
    full += '/';
    full += name;
    return full;
  }

  // Writes the bytes to the named file, replacing it, and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
      throw std::runtime_error("cannot write " + target);
    return target;
  }

  std::string write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  // Makes the named folder and any missing parents, and returns its path.
  std::string mkdir(std::string_view name) const {
    const std::string target = file(name);
    std::error_code error;
    std::filesystem::create_directories(target, error);
    if (error)
      throw std::system_error(error, "cannot make " + target);
    return target;
  }

private:
  // A test may have taken the owner's rights to a folder away; removal needs them back.
  // Symbolic links are not followed, so nothing outside the folder is changed.
  static void restoreOwnerRights(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
      if (it->symlink_status(ignored).type() == fs::file_type::directory)
        restoreOwnerRights(it->path());
    }
  }

  std::string path_;
};

} // namespace lantavue::test
