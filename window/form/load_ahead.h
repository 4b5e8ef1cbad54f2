#pragma once

#include "core/base/worker_thread.h"
#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/colour/colour_profile.h"
#include "core/picture/pixel_pool.h"
#include "core/show/read_ahead.h"
#include "core/show/shown_entry.h"

#include <QImage>
#include <QSize>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lantavue {

// A picture read ahead, with the display copy the picture area would make of it.
struct PreparedPicture {
  Bitmap bitmap;
  QImage display; // null when it was made for another screen size: the area makes its own
};

// Reads the pictures the next steps will show while the current one is on screen, so the step
// only has to check that the file is still the one read. One read per runner is wanted at a
// time and at most one result each is held; a result that is no longer wanted is dropped as
// soon as it is done.
// The work never touches a widget: it reads the file and makes the display copy, nothing else.
// Pixel memory of pictures that left the screen is kept for the next read, so a step does not
// pay for fresh pages.
class LoadAhead {
public:
  explicit LoadAhead(std::unique_ptr<TaskRunner> runner);
  // Reads as many pictures ahead at once as it is given runners.
  explicit LoadAhead(std::vector<std::unique_ptr<TaskRunner>> runners);
  ~LoadAhead();
  LoadAhead(const LoadAhead&) = delete;
  LoadAhead& operator=(const LoadAhead&) = delete;

  // Runs the reads elsewhere from now on (tests run them when they choose). The old runner
  // is finished first, and what it had not started is forgotten.
  void setRunner(std::unique_ptr<TaskRunner> runner);
  // The same with a runner for each picture read ahead at once.
  void setRunners(std::vector<std::unique_ptr<TaskRunner>> runners);
  // Reads pictures with `reader` from now on (tests count what is read). Set before reading.
  void setReader(PictureReader reader) {
    reader_ = std::move(reader);
    customReader_ = true;
  }
  // Makes display copies in the screen's colours (null: sRGB). Set before reading.
  void setScreenProfile(SharedColourProfile screen) { screen_ = std::move(screen); }

  // Reads the picture at `path` ahead, with a display copy for `displayLimit`, unless that is
  // already held or under way. Whatever else was held is dropped.
  void prepare(const std::string& path, PictureKind kind, QSize displayLimit);
  // The same for the next pictures, the nearest first, as many as there are runners: those
  // already read or under way are kept, the rest of what was held is dropped.
  struct WantedPicture {
    std::string path;
    PictureKind kind = PictureKind::None;
  };
  void prepare(const std::vector<WantedPicture>& pictures, QSize displayLimit);
  // How many pictures are read ahead at once.
  std::size_t depth() const { return slots_.size(); }
  // Nothing is wanted ahead: drops what is held and frees the kept memory.
  void drop();
  // The picture read ahead from `path` if the file there is still the one that was read (one
  // stat); waits for a read of it that is under way. Anything held for another file is dropped,
  // so that a picture read now never comes on top of it. Taken at most once. A hurried step
  // does not wait: a read still under way is then dropped.
  std::optional<PreparedPicture> take(const std::string& path, QSize displayLimit,
                                      bool waitForRead = true);
  // The memory of a picture that left the screen, for the next read.
  void recycle(Bitmap bitmap);
  // Memory to decode into on this thread, for a picture read at the moment it is shown.
  PixelMemorySource& memory() { return pool_; }

  // The picture on screen, read on a worker of its own so that the window can paint while it
  // is read. A progressive JPEG the window waits for: its first scan is handed to
  // `firstPicture`, on the calling thread, as a display copy for `displayLimit`, as soon as the
  // worker has it; the whole picture comes back with its display copy. Throws LantavueError
  // as readPictureFile does.
  using FirstPicture = std::function<void(QImage display)>;
  PreparedPicture readShown(const std::string& path, QSize displayLimit,
                            const FirstPicture& firstPicture);
  // The whole picture of a JPEG the window shows from a reduced decode of the file `identity`
  // describes, read from now on; `ready` is called on the worker once it is done. Replaces any
  // other such read.
  void startPending(const std::string& path, const FileIdentity& identity, QSize displayLimit,
                    std::function<void()> ready);
  // Whether the pending read is done, so that taking it does not wait.
  bool pendingDone() const;
  // The pending picture, waited for; none when it could not be read or the file is no longer
  // the one the reduced decode read.
  std::optional<PreparedPicture> takePending();
  void dropPending();

  // How long the last whole picture read on a worker took, so the window can tell whether
  // steps come faster than pictures decode.
  std::chrono::steady_clock::duration lastWholeRead() const;

  // Waits until every read handed to the runner is done. Only for a runner with a thread.
  void waitUntilIdle();
  // How many pictures were taken from a read ahead.
  int picturesTaken() const;

private:
  struct Ready {
    PreparedFile file;
    QImage display;
    QSize displayLimit;
  };

  // A read of the picture on screen (readShown, startPending), done on shownWorker_.
  struct ShownRead {
    std::string path;
    QSize displayLimit;
    bool firstScan = false;               // hand out the first scan of a progressive file
    std::optional<FileIdentity> identity; // the file a reduced decode read, when pending
    std::function<void()> ready;
    enum class State { Queued, Running, Done } state = State::Queued;
    bool abandoned = false; // nobody waits for it any more
    QImage firstDisplay;    // handed to the window, which takes it at once
    bool firstDisplayWaiting = false;
    std::optional<PreparedPicture> result;
    std::string error;
  };
  void readShownOnWorker(const std::shared_ptr<ShownRead>& job);
  void noteWholeRead(std::chrono::steady_clock::time_point started);
  // Hands the first scan's display copy to the window and waits until it has taken it, so the
  // window always paints it before the whole picture comes.
  void handOver(ShownRead& job, QImage display);

  // One picture read ahead: the one wanted, its read under way, and what it gave.
  struct Slot {
    std::uint64_t wantedId = 0; // 0: nothing wanted
    std::string wantedPath;
    PictureKind wantedKind = PictureKind::None;
    QSize wantedLimit;
    std::uint64_t runningId = 0; // the read under way, 0 when none
    std::optional<Ready> ready;
  };

  void read(std::size_t index, std::uint64_t id, const std::string& path, PictureKind kind,
            QSize displayLimit);
  // Forgets the slot's wanted read; the held result, if any, is given back.
  std::optional<Ready> forgetLocked(Slot& slot);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t lastId_ = 0;
  std::vector<Slot> slots_;
  int unfinished_ = 0; // reads handed to the runners and not yet done
  int taken_ = 0;
  std::chrono::steady_clock::duration lastWholeRead_{};

  PictureReader reader_ = readPictureFile;
  bool customReader_ = false;
  SharedColourProfile screen_;
  // A buffer for each picture read ahead.
  PixelMemoryPool pool_;
  std::shared_ptr<ShownRead> pending_;               // the pending read, guarded by mutex_
  std::vector<std::unique_ptr<TaskRunner>> runners_; // stopped first, while the rest is there
  // Its own thread, so the picture on screen never waits behind a read ahead.
  std::unique_ptr<WorkerThread> shownWorker_ = std::make_unique<WorkerThread>();
};

} // namespace lantavue
