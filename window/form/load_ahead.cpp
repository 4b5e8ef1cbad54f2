#include "window/form/load_ahead.h"

#include "window/form/display_image.h"

#include <exception>
#include <utility>

namespace lantavue {

LoadAhead::LoadAhead(std::unique_ptr<TaskRunner> runner) : runner_(std::move(runner)) {}

LoadAhead::~LoadAhead() {
  // The runner stops before the state its reads use goes away.
  runner_.reset();
}

void LoadAhead::setRunner(std::unique_ptr<TaskRunner> runner) {
  runner_.reset();
  std::optional<Ready> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = forgetLocked();
    unfinished_ = 0;
    runningId_ = 0;
  }
  runner_ = std::move(runner);
}

void LoadAhead::prepare(const std::string& path, PictureKind kind, QSize displayLimit) {
  std::optional<Ready> dropped;
  std::uint64_t id = 0;
  {
    const std::lock_guard lock(mutex_);
    if (wantedId_ != 0 && wantedPath_ == path && wantedLimit_ == displayLimit)
      return;
    dropped = forgetLocked();
    id = wantedId_ = ++lastId_;
    wantedPath_ = path;
    wantedLimit_ = displayLimit;
    ++unfinished_;
  }
  if (dropped)
    pool_.recycle(std::move(dropped->file.bitmap));
  runner_->post([this, id, path, kind, displayLimit] { read(id, path, kind, displayLimit); });
}

void LoadAhead::drop() {
  std::optional<Ready> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = forgetLocked();
  }
  dropped.reset();
  pool_.release();
}

std::optional<PreparedPicture> LoadAhead::take(const std::string& path, QSize displayLimit) {
  std::optional<Ready> ready;
  {
    std::unique_lock lock(mutex_);
    // A read of this very file under way is nearer its end than a new read would be.
    changed_.wait(
        lock, [&] { return runningId_ == 0 || runningId_ != wantedId_ || wantedPath_ != path; });
    ready = forgetLocked();
  }
  if (!ready)
    return std::nullopt;
  if (ready->file.path != path || !stillTheFileRead(path, ready->file.identity)) {
    pool_.recycle(std::move(ready->file.bitmap));
    return std::nullopt;
  }
  {
    const std::lock_guard lock(mutex_);
    ++taken_;
  }
  PreparedPicture prepared{std::move(ready->file.bitmap), {}};
  if (ready->displayLimit == displayLimit)
    prepared.display = std::move(ready->display);
  return prepared;
}

void LoadAhead::recycle(Bitmap bitmap) {
  pool_.recycle(std::move(bitmap));
}

void LoadAhead::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return unfinished_ == 0; });
}

int LoadAhead::picturesTaken() const {
  const std::lock_guard lock(mutex_);
  return taken_;
}

std::optional<LoadAhead::Ready> LoadAhead::forgetLocked() {
  wantedId_ = 0;
  wantedPath_.clear();
  return std::exchange(ready_, std::nullopt);
}

void LoadAhead::read(std::uint64_t id, const std::string& path, PictureKind kind,
                     QSize displayLimit) {
  {
    const std::lock_guard lock(mutex_);
    if (id != wantedId_) {
      --unfinished_;
      changed_.notify_all();
      return;
    }
    runningId_ = id;
  }
  std::optional<Ready> result;
  try {
    if (std::optional<PreparedFile> file = readAhead(path, kind, &pool_, reader_)) {
      QImage display = toDisplayImage(file->bitmap, displayLimit, screen_.get());
      result = Ready{std::move(*file), std::move(display), displayLimit};
    }
  } catch (const std::exception&) {
    // Out of memory for the display copy: the picture is read again when it is shown.
    result.reset();
  }
  bool idle = false;
  {
    const std::lock_guard lock(mutex_);
    runningId_ = 0;
    --unfinished_;
    if (result && id == wantedId_)
      ready_ = std::exchange(result, std::nullopt);
    idle = unfinished_ == 0;
    changed_.notify_all();
  }
  if (result)
    pool_.recycle(std::move(result->file.bitmap));
  // Nothing more to read: memory kept for a read is not held while the program idles.
  if (idle)
    pool_.release();
}

} // namespace lantavue
