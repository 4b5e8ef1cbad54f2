#include "core/files/mapped_file.h"

#include "core/base/worker_thread.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace lantavue {

namespace {

// The mappings the handler may mend, as address ranges; a slot is free while its end is 0.
// Plain atomics, so the handler can read them whatever the thread it interrupts was doing.
constexpr std::size_t kSlots = 64;
struct Range {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
};
std::array<Range, kSlots> ranges;
std::mutex claiming; // between threads taking slots; the handler never takes it

struct sigaction previousAction;
std::uintptr_t pageSize = 4096;

// A read past the end of a file that shrank after it was mapped: the page is replaced by one
// of zeros and the read goes on. Any other SIGBUS goes to whoever handled it before, by
// putting that handler back and letting the faulting instruction run again.
void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const Range& range : ranges) {
    if (address >= range.begin.load() && address < range.end.load()) {
      void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
      if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED)
        return;
    }
  }
  if ((previousAction.sa_flags & SA_SIGINFO) && previousAction.sa_sigaction) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  ::sigaction(SIGBUS, &previousAction, nullptr);
}

void installHandler() {
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &previousAction);
}

// A free slot holding the range, or -1 when every slot is taken.
int claimSlot(const char* data, std::size_t size) {
  static std::once_flag installed;
  std::call_once(installed, installHandler);
  const std::lock_guard lock(claiming);
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if (ranges[slot].end.load() == 0) {
      ranges[slot].begin.store(reinterpret_cast<std::uintptr_t>(data));
      ranges[slot].end.store(reinterpret_cast<std::uintptr_t>(data) + size);
      return static_cast<int>(slot);
    }
  }
  return -1;
}

} // namespace

std::optional<MappedFile> MappedFile::map(int fd, std::size_t size) {
  if (size == 0)
    return std::nullopt;
  // A reference of its own, so the last one can be let go of apart from the memory.
  const int file = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (file < 0)
    return std::nullopt;
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) {
    ::close(file);
    return std::nullopt;
  }
  const auto* data = static_cast<const char*>(mapped);
  const int slot = claimSlot(data, size);
  if (slot < 0) {
    ::munmap(mapped, size);
    ::close(file);
    return std::nullopt;
  }
  return MappedFile(data, size, slot, file);
}

MappedFile::MappedFile(const char* data, std::size_t size, int slot, int file)
    : data_(data), size_(size), slot_(slot), file_(file) {}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)), file_(std::exchange(other.file_, -1)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    slot_ = std::exchange(other.slot_, -1);
    file_ = std::exchange(other.file_, -1);
  }
  return *this;
}

MappedFile::~MappedFile() {
  release();
}

// The slot is given up before the memory, so the handler never mends a range that is gone.
void MappedFile::release() {
  if (file_ >= 0)
    ::close(std::exchange(file_, -1));
  if (!data_)
    return;
  ranges[static_cast<std::size_t>(slot_)].end.store(0);
  ranges[static_cast<std::size_t>(slot_)].begin.store(0);
  ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
}

// The memory goes with `mapping`, on the way out of here.
void releaseInBackground(MappedFile mapping, TaskRunner& runner) {
  if (mapping.file_ >= 0)
    runner.post([file = std::exchange(mapping.file_, -1)] { ::close(file); });
}

void releaseInBackground(MappedFile mapping) {
  // Never destroyed, so a file let go of while the program ends still finds it running; what
  // is left waiting then goes with the process.
  static WorkerThread& releaser = *new WorkerThread;
  releaseInBackground(std::move(mapping), releaser);
}

} // namespace lantavue
