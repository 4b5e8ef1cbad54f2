#include "core/show/read_ahead.h"

#include <algorithm>
#include <exception>
#include <sys/stat.h>

namespace lantavue {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileIdentity{
      static_cast<std::uint64_t>(st.st_dev),         static_cast<std::uint64_t>(st.st_ino),
      static_cast<std::int64_t>(st.st_size),         static_cast<std::int64_t>(st.st_mtim.tv_sec),
      static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
      static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

std::optional<PreparedFile> readAhead(const std::string& path, PictureKind kind,
                                      PixelMemorySource* memory, const PictureReader& read) {
  const std::optional<FileIdentity> before = fileIdentity(path);
  if (!before)
    return std::nullopt;
  PreparedFile prepared{path, *before, {}};
  try {
    prepared.bitmap = read(path, kind, memory);
  } catch (const std::exception&) {
    // Whatever failed (damaged data, no memory) happens again when the picture is shown, and
    // is dealt with there as for any picture.
    return std::nullopt;
  }
  // Checked once more after the read: a file rewritten during it may have given a mixture.
  if (!stillTheFileRead(path, *before))
    return std::nullopt;
  return prepared;
}

bool stillTheFileRead(const std::string& path, const FileIdentity& identity) {
  return fileIdentity(path) == identity;
}

int readAheadDepth(unsigned cores) {
  return static_cast<int>(std::clamp(cores, 2u, 4u)) - 1;
}

} // namespace lantavue
