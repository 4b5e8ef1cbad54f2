#pragma once

#include "core/picture/bitmap.h"
#include "core/picture/codecs/picture_file.h"
#include "core/picture/colour/colour_profile.h"
#include "core/picture/pixel_pool.h"
#include "core/base/worker_thread.h"
#include "core/show/read_ahead.h"
#include "core/show/shown_entry.h"

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lantavue {

// A picture read ahead, with the display copy the picture area would make of it.
struct PreparedPicture {
  Bitmap bitmap;
  QImage display; // null when it was made for another screen size: the area makes its own
};

// Reads the picture the next step will show while the current one is on screen, so the step
// only has to check that the file is still the one read. One read is wanted at a time and at
// most one result is held; a result that is no longer wanted is dropped as soon as it is done.
// The work never touches a widget: it reads the file and makes the display copy, nothing else.
// Pixel memory of pictures that left the screen is kept for the next read, so a step does not
// pay for fresh pages.
class LoadAhead {
public:
  explicit LoadAhead(std::unique_ptr<TaskRunner> runner);
  ~LoadAhead();
  LoadAhead(const LoadAhead&) = delete;
  LoadAhead& operator=(const LoadAhead&) = delete;

  // Runs the reads elsewhere from now on (tests run them when they choose). The old runner
  // is finished first, and what it had not started is forgotten.
  void setRunner(std::unique_ptr<TaskRunner> runner);
  // Reads pictures with `reader` from now on (tests count what is read). Set before reading.
  void setReader(PictureReader reader) { reader_ = std::move(reader); }
  // Makes display copies in the screen's colours (null: sRGB). Set before reading.
  void setScreenProfile(SharedColourProfile screen) { screen_ = std::move(screen); }

  // Reads the picture at `path` ahead, with a display copy for `displayLimit`, unless that is
  // already held or under way. Whatever else was held is dropped.
  void prepare(const std::string& path, PictureKind kind, QSize displayLimit);
  // Nothing is wanted ahead: drops what is held and frees the kept memory.
  void drop();
  // The picture read ahead from `path` if the file there is still the one that was read (one
  // stat); waits for a read of it that is under way. Anything held for another file is dropped,
  // so that a picture read now never comes on top of it. Taken at most once.
  std::optional<PreparedPicture> take(const std::string& path, QSize displayLimit);
  // The memory of a picture that left the screen, for the next read.
  void recycle(Bitmap bitmap);
  // Memory to decode into on this thread, for a picture read at the moment it is shown.
  PixelMemorySource& memory() { return pool_; }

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

  void read(std::uint64_t id, const std::string& path, PictureKind kind, QSize displayLimit);
  // Forgets the wanted read; the held result, if any, is given back.
  std::optional<Ready> forgetLocked();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t lastId_ = 0;
  std::uint64_t wantedId_ = 0; // 0: nothing wanted
  std::string wantedPath_;
  QSize wantedLimit_;
  std::uint64_t runningId_ = 0; // the read under way, 0 when none
  int unfinished_ = 0;          // reads handed to the runner and not yet done
  std::optional<Ready> ready_;
  int taken_ = 0;

  PictureReader reader_ = readPictureFile;
  SharedColourProfile screen_;
  // One buffer: one read runs at a time, and it needs one.
  PixelMemoryPool pool_{1};
  std::unique_ptr<TaskRunner> runner_; // last: stopped first, while the rest is still there
};

} // namespace lantavue
