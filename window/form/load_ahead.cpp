#include "window/form/load_ahead.h"

#include "core/base/error.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "window/form/display_image.h"

#include <exception>
#include <utility>

namespace lantavue {

LoadAhead::LoadAhead(std::unique_ptr<TaskRunner> runner) : runner_(std::move(runner)) {}

LoadAhead::~LoadAhead() {
  // The runners stop before the state their reads use goes away.
  runner_.reset();
  shownWorker_.reset();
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

std::optional<PreparedPicture> LoadAhead::take(const std::string& path, QSize displayLimit,
                                               bool waitForRead) {
  std::optional<Ready> ready;
  {
    std::unique_lock lock(mutex_);
    // A read of this very file under way is nearer its end than a new read would be.
    changed_.wait(lock, [&] {
      return !waitForRead || runningId_ == 0 || runningId_ != wantedId_ || wantedPath_ != path;
    });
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

PreparedPicture LoadAhead::readShown(const std::string& path, QSize displayLimit,
                                     const FirstPicture& firstPicture) {
  auto job = std::make_shared<ShownRead>();
  job->path = path;
  job->displayLimit = displayLimit;
  job->firstScan = true;
  shownWorker_->post([this, job] { readShownOnWorker(job); });
  // Whatever way this returns, the worker no longer waits for it.
  struct Abandon {
    LoadAhead& self;
    ShownRead& job;
    ~Abandon() {
      const std::lock_guard lock(self.mutex_);
      job.abandoned = true;
      self.changed_.notify_all();
    }
  } abandon{*this, *job};
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock,
                  [&] { return job->firstDisplayWaiting || job->state == ShownRead::State::Done; });
    if (job->state == ShownRead::State::Done)
      break;
    QImage display = std::exchange(job->firstDisplay, QImage());
    job->firstDisplayWaiting = false;
    changed_.notify_all();
    lock.unlock();
    firstPicture(std::move(display));
    lock.lock();
  }
  if (!job->result)
    throw LantavueError(job->error);
  return std::move(*job->result);
}

void LoadAhead::startPending(const std::string& path, const FileIdentity& identity,
                             QSize displayLimit, std::function<void()> ready) {
  auto job = std::make_shared<ShownRead>();
  job->path = path;
  job->displayLimit = displayLimit;
  job->identity = identity;
  job->ready = std::move(ready);
  std::shared_ptr<ShownRead> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = std::exchange(pending_, job);
    if (dropped)
      dropped->abandoned = true;
  }
  shownWorker_->post([this, job] { readShownOnWorker(job); });
}

bool LoadAhead::pendingDone() const {
  const std::lock_guard lock(mutex_);
  return pending_ && pending_->state == ShownRead::State::Done;
}

std::optional<PreparedPicture> LoadAhead::takePending() {
  std::shared_ptr<ShownRead> job;
  {
    std::unique_lock lock(mutex_);
    job = std::exchange(pending_, nullptr);
    if (!job)
      return std::nullopt;
    changed_.wait(lock, [&] { return job->state == ShownRead::State::Done; });
  }
  return std::move(job->result);
}

void LoadAhead::dropPending() {
  std::shared_ptr<ShownRead> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = std::exchange(pending_, nullptr);
    if (dropped)
      dropped->abandoned = true;
  }
  if (dropped && dropped->result)
    pool_.recycle(std::move(dropped->result->bitmap));
}

void LoadAhead::handOver(ShownRead& job, QImage display) {
  std::unique_lock lock(mutex_);
  job.firstDisplay = std::move(display);
  job.firstDisplayWaiting = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return !job.firstDisplayWaiting || job.abandoned; });
}

void LoadAhead::readShownOnWorker(const std::shared_ptr<ShownRead>& job) {
  {
    const std::lock_guard lock(mutex_);
    // A pending read replaced before it started is not worth its time.
    if (job->abandoned) {
      job->state = ShownRead::State::Done;
      changed_.notify_all();
      return;
    }
    job->state = ShownRead::State::Running;
  }
  std::optional<PreparedPicture> result;
  std::string error;
  try {
    const std::optional<FileIdentity> before = fileIdentity(job->path);
    FileSource source = openPictureFile(job->path);
    FirstScanHandler firstScan;
    if (job->firstScan)
      firstScan = [&](const Bitmap& first) {
        handOver(*job, toDisplayImage(first, job->displayLimit));
      };
    // A pending read the window replaced stops at once.
    Bitmap bitmap = decodeJpegShowingFirstScan(source, firstScan, &pool_, [this, &job] {
      const std::lock_guard lock(mutex_);
      return !job->abandoned;
    });
    // What the reduced decode showed, and the status bar says, must be this very file.
    const bool sameFile = before && stillTheFileRead(job->path, *before) &&
                          (!job->identity || *job->identity == *before);
    if (sameFile || !job->identity) {
      QImage display = toDisplayImage(bitmap, job->displayLimit);
      result = PreparedPicture{std::move(bitmap), std::move(display)};
    } else {
      pool_.recycle(std::move(bitmap));
    }
  } catch (const LantavueError& e) {
    error = e.what();
  } catch (const std::exception&) {
    // Out of memory: for the window to wait on, it is like any failure to read.
    error = "Not enough memory";
  }
  std::function<void()> ready;
  {
    const std::lock_guard lock(mutex_);
    job->result = std::move(result);
    job->error = std::move(error);
    job->state = ShownRead::State::Done;
    if (!job->abandoned)
      ready = job->ready;
    changed_.notify_all();
  }
  if (ready)
    ready();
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
    // A JPEG read ahead stops as soon as the window wants another picture: in quick steps a
    // progressive one would otherwise hold a core for a picture nobody waits for.
    const PictureReader stoppable = [this, id](const std::string& file, PictureKind type,
                                               PixelMemorySource* memory) {
      if (type != PictureKind::Jpeg)
        return readPictureFile(file, type, memory);
      FileSource source = openPictureFile(file);
      return decodeJpegShowingFirstScan(source, {}, memory, [this, id] {
        const std::lock_guard lock(mutex_);
        return id == wantedId_;
      });
    };
    if (std::optional<PreparedFile> file =
            readAhead(path, kind, &pool_, customReader_ ? reader_ : stoppable)) {
      QImage display = toDisplayImage(file->bitmap, displayLimit);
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
