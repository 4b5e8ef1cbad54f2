#include "core/picture/codecs/byte_source.h"

#include "core/base/error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace lantavue {

std::size_t ByteSource::read(std::uint8_t* out, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const std::span<const std::uint8_t> part = next(length - done);
    if (part.empty())
      break;
    std::memcpy(out + done, part.data(), part.size());
    done += part.size();
  }
  return done;
}

std::uint64_t ByteSource::skip(std::uint64_t length) {
  std::uint64_t done = 0;
  while (done < length) {
    const std::size_t most =
        static_cast<std::size_t>(std::min<std::uint64_t>(length - done, SIZE_MAX));
    const std::size_t got = next(most).size();
    if (got == 0)
      break;
    done += got;
  }
  return done;
}

std::span<const std::uint8_t> MemorySource::fetch() {
  return std::exchange(rest_, {});
}

namespace {

// Headers fit in the first block, so a file refused for its header costs one small read.
constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kBlock = 1024 * 1024;

} // namespace

FileSource::FileSource(RegularFile file)
    : ByteSource(file.size()), file_(std::move(file)), left_(file_.size()) {}

std::span<const std::uint8_t> FileSource::fetch() {
  const std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(left_, buffer_.empty() ? kFirstBlock : kBlock));
  if (want == 0)
    return {};
  if (buffer_.size() < want)
    buffer_.resize(want);
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(file_.fd(), buffer_.data() + got, want - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw LantavueError("Cannot read the file");
    if (n == 0) { // cut short since it was opened
      left_ = 0;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  left_ -= std::min<std::uint64_t>(left_, got);
  return std::span<const std::uint8_t>(buffer_.data(), got);
}

} // namespace lantavue
