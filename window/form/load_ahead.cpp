#include "window/form/load_ahead.h"

#include "core/base/error.h"
#include "core/picture/codecs/jpeg_reader.h"
#include "window/form/display_image.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace lantavue {

LoadAhead::LoadAhead(std::vector<std::unique_ptr<TaskRunner>> runners)
    : slots_(std::max<std::size_t>(1, runners.size())), pool_(slots_.size()),
      runners_(std::move(runners)) {}

LoadAhead::LoadAhead(std::unique_ptr<TaskRunner> runner) : slots_(1), pool_(1) {
  runners_.push_back(std::move(runner));
}

LoadAhead::~LoadAhead() {
  // The runners stop before the state their reads use goes away.
  runners_.clear();
  shownWorker_.reset();
}

void LoadAhead::setRunner(std::unique_ptr<TaskRunner> runner) {
  std::vector<std::unique_ptr<TaskRunner>> runners;
  runners.push_back(std::move(runner));
  setRunners(std::move(runners));
}

void LoadAhead::setRunners(std::vector<std::unique_ptr<TaskRunner>> runners) {
  runners_.clear();
  std::vector<Slot> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1, runners.size())));
    unfinished_ = 0;
  }
  runners_ = std::move(runners);
}

void LoadAhead::prepare(const std::string& path, PictureKind kind, QSize displayLimit) {
  prepare({{path, kind}}, displayLimit);
}

void LoadAhead::prepare(const std::vector<WantedPicture>& pictures, QSize displayLimit) {
  std::vector<Ready> dropped;
  std::vector<std::pair<std::size_t, std::uint64_t>> posted;
  {
    const std::lock_guard lock(mutex_);
    const std::size_t wanted = std::min(pictures.size(), slots_.size());
    std::vector<bool> kept(slots_.size(), false);
    std::vector<bool> placed(wanted, false);
    // A picture some slot already reads or holds stays there.
    for (std::size_t p = 0; p < wanted; ++p)
      for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!kept[i] && slots_[i].wantedId != 0 && slots_[i].wantedPath == pictures[p].path &&
            slots_[i].wantedLimit == displayLimit) {
          kept[i] = placed[p] = true;
          break;
        }
    std::size_t next = 0;
    for (std::size_t p = 0; p < wanted; ++p) {
      if (placed[p])
        continue;
      while (kept[next])
        ++next;
      Slot& slot = slots_[next];
      if (std::optional<Ready> old = forgetLocked(slot))
        dropped.push_back(std::move(*old));
      slot.wantedId = ++lastId_;
      slot.wantedPath = pictures[p].path;
      slot.wantedKind = pictures[p].kind;
      slot.wantedLimit = displayLimit;
      kept[next] = true;
      ++unfinished_;
      posted.emplace_back(next, slot.wantedId);
    }
    // Slots wanted for nothing now let go of what they hold.
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (!kept[i])
        if (std::optional<Ready> old = forgetLocked(slots_[i]))
          dropped.push_back(std::move(*old));
  }
  for (Ready& old : dropped)
    pool_.recycle(std::move(old.file.bitmap));
  for (const auto& [index, id] : posted) {
    const Slot& slot = slots_[index];
    const std::string path = slot.wantedPath;
    const PictureKind kind = slot.wantedKind;
    runners_[index % runners_.size()]->post(
        [this, index, id, path, kind, displayLimit] { read(index, id, path, kind, displayLimit); });
  }
}

void LoadAhead::drop() {
  std::vector<Ready> dropped;
  {
    const std::lock_guard lock(mutex_);
    for (Slot& slot : slots_)
      if (std::optional<Ready> old = forgetLocked(slot))
        dropped.push_back(std::move(*old));
  }
  dropped.clear();
  pool_.release();
}

std::optional<PreparedPicture> LoadAhead::take(const std::string& path, QSize displayLimit,
                                               bool waitForRead) {
  std::optional<Ready> ready;
  std::vector<Ready> dropped;
  {
    std::unique_lock lock(mutex_);
    const auto slotOf = [&]() -> Slot* {
      for (Slot& slot : slots_)
        if (slot.wantedId != 0 && slot.wantedPath == path)
          return &slot;
      return nullptr;
    };
    // A read of this very file under way is nearer its end than a new read would be.
    changed_.wait(lock, [&] {
      const Slot* slot = slotOf();
      return !waitForRead || slot == nullptr || slot->runningId != slot->wantedId;
    });
    if (Slot* slot = slotOf()) {
      ready = forgetLocked(*slot);
    } else {
      // A step nobody foresaw: what is held for the others would only come on top of the
      // picture read now.
      for (Slot& other : slots_)
        if (std::optional<Ready> old = forgetLocked(other))
          dropped.push_back(std::move(*old));
    }
  }
  for (Ready& old : dropped)
    pool_.recycle(std::move(old.file.bitmap));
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
        handOver(*job, toDisplayImage(first, job->displayLimit, screen_.get()));
      };
    const auto started = std::chrono::steady_clock::now();
    // A pending read the window replaced stops at once.
    Bitmap bitmap = decodeJpegShowingFirstScan(source, firstScan, &pool_, [this, &job] {
      const std::lock_guard lock(mutex_);
      return !job->abandoned;
    });
    noteWholeRead(started);
    // What the reduced decode showed, and the status bar says, must be this very file.
    const bool sameFile = before && stillTheFileRead(job->path, *before) &&
                          (!job->identity || *job->identity == *before);
    if (sameFile || !job->identity) {
      QImage display = toDisplayImage(bitmap, job->displayLimit, screen_.get());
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

std::chrono::steady_clock::duration LoadAhead::lastWholeRead() const {
  const std::lock_guard lock(mutex_);
  return lastWholeRead_;
}

void LoadAhead::noteWholeRead(std::chrono::steady_clock::time_point started) {
  const auto taken = std::chrono::steady_clock::now() - started;
  const std::lock_guard lock(mutex_);
  lastWholeRead_ = taken;
}

void LoadAhead::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return unfinished_ == 0; });
}

int LoadAhead::picturesTaken() const {
  const std::lock_guard lock(mutex_);
  return taken_;
}

std::optional<LoadAhead::Ready> LoadAhead::forgetLocked(Slot& slot) {
  slot.wantedId = 0;
  slot.wantedPath.clear();
  return std::exchange(slot.ready, std::nullopt);
}

void LoadAhead::read(std::size_t index, std::uint64_t id, const std::string& path, PictureKind kind,
                     QSize displayLimit) {
  {
    const std::lock_guard lock(mutex_);
    if (id != slots_[index].wantedId) {
      --unfinished_;
      changed_.notify_all();
      return;
    }
    slots_[index].runningId = id;
  }
  std::optional<Ready> result;
  try {
    // A JPEG read ahead stops as soon as the window wants another picture: in quick steps a
    // progressive one would otherwise hold a core for a picture nobody waits for.
    const PictureReader stoppable = [this, index, id](const std::string& file, PictureKind type,
                                                      PixelMemorySource* memory) {
      if (type != PictureKind::Jpeg)
        return readPictureFile(file, type, memory);
      FileSource source = openPictureFile(file);
      return decodeJpegShowingFirstScan(source, {}, memory, [this, index, id] {
        const std::lock_guard lock(mutex_);
        return id == slots_[index].wantedId;
      });
    };
    const auto started = std::chrono::steady_clock::now();
    if (std::optional<PreparedFile> file =
            readAhead(path, kind, &pool_, customReader_ ? reader_ : stoppable)) {
      noteWholeRead(started);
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
    slots_[index].runningId = 0;
    --unfinished_;
    if (result && id == slots_[index].wantedId)
      slots_[index].ready = std::exchange(result, std::nullopt);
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
