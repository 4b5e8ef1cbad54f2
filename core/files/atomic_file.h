#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace lantavue {

// A file replaced so that a reader, or a crash, sees either the old file whole or the new
// one whole. The bytes go to a temporary file in the same folder as they are handed over,
// and the disk is asked to start on each piece at once, so a long file made piece by piece
// is mostly on disk by the time it is finished; commit flushes the rest and renames the
// temporary over the target. The temporary has no name until it is complete where the file
// system allows (O_TMPFILE), so a crash leaves nothing behind; elsewhere it has a fixed name
// per target (".<name>.lantavue-tmp") that the next save of the same target removes. An
// existing target keeps its permission bits; a symbolic link is written through, not
// replaced, and a link whose target does not exist yet gets that target created.
// Every failure throws LantavueError("Unable to write to <path>"), including a target that
// exists but may not be written or is not a regular file. A writer dropped uncommitted, or
// whose commit failed, leaves no temporary behind and the target as it was.
class AtomicFileWriter {
public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Adds the pieces, in order, after what was written before.
  void append(std::span<const std::string_view> pieces);
  void append(std::string_view bytes) { append(std::span(&bytes, 1)); }
  // The same, written on a thread kept for it while the caller goes on. The bytes must stay
  // where they are, unchanged, until the next settle or commit returns, which throws a failure
  // to write them. The pieces of one call are written in one go, so the system can hold them
  // in large pages of its cache when they start at a multiple of a large page.
  void appendBehind(std::span<const std::string_view> pieces);
  void appendBehind(std::string_view bytes) { appendBehind(std::span(&bytes, 1)); }
  // Waits until the bytes handed over so far are written.
  void settle();
  // Makes the bytes written so far the target's.
  void commit();

private:
  // What the writing thread tells of the bytes handed to it, shared with its tasks.
  struct Behind {
    std::mutex mutex;
    std::condition_variable settled;
    int pending = 0;
    bool failed = false;
  };
  void waitBehind() noexcept;
  // Closes and removes the temporary once nothing is being written to it.
  void discard() noexcept;
  // Discards, and throws the one error every failure gives.
  [[noreturn]] void fail();
  void openTemporary(const struct stat* existing);
  void nameTemporary();

  std::string path_;      // as given, for the message
  std::string target_;    // the file the bytes end up in
  std::string temporary_; // the temporary's name while it has one
  int fd_ = -1;
  bool unnamed_ = false;
  off_t written_ = 0; // handed over, written or not
  std::shared_ptr<Behind> behind_ = std::make_shared<Behind>();
};

// The whole file at once.
void writeFileAtomically(const std::string& path, std::string_view bytes);
// The same for bytes in pieces, written one after the other, so text spread over several
// blocks of memory is saved without being copied together first.
void writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces);

} // namespace lantavue
