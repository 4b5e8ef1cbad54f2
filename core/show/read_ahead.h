#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lantavue {

// What tells one file from another at a path: replacing a file gives a new inode, rewriting
// it a new size or modification time, and a rewrite whose old modification time was put back
// (cp -p, touch -r) still a new change time, which no program can set.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of the plain file at `path` (one stat), or none when there is no such file.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// A picture read before it was asked for, and the file it came from as it was then.
struct PreparedFile {
  std::string path;
  FileIdentity identity;
  Bitmap bitmap;
};

// Reads the picture at `path` ahead of time with `read` (readPictureFile, or what tests put in
// its place), its pixels in `memory` where it has some. None when it cannot be read, or when
// the file changed while it was read: such a file is left to be read when it is shown.
std::optional<PreparedFile> readAhead(const std::string& path, PictureKind kind,
                                      PixelMemorySource* memory = nullptr,
                                      const PictureReader& read = readPictureFile);

// Whether the file at `path` is still the one `identity` describes, so that what was read
// from it earlier is what reading it now would give. One stat.
bool stillTheFileRead(const std::string& path, const FileIdentity& identity);

// How many pictures to read ahead at once where `cores` processors can run the program: the
// window keeps one busy, each picture read ahead takes another; one at least, and no more than
// three, which a user holding a key down does not outrun and whose memory stays modest.
int readAheadDepth(unsigned cores);

} // namespace lantavue
