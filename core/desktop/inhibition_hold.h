#pragma once

namespace lantavue {

// One desktop service's hold on the screen saver, taken and given back with calls that the
// service answers later. It says which call to send next, so that a show paused before the
// service answered still gives back the hold the answer brings, and a show that starts and
// pauses again while a call is out sends nothing more.
class InhibitionHold {
public:
  enum class Call { None, Take, GiveBack };

  // The show started (true) or paused or the window closed (false).
  Call want(bool held);
  // The service answered a Take: with a hold (true) or with an error (false). An error is
  // not retried until the show starts again: a session without the service stays silent.
  Call answered(bool granted);

  bool holding() const { return holding_; }
  bool asking() const { return asking_; }

private:
  Call next();
  bool wanted_ = false;
  bool asking_ = false;
  bool holding_ = false;
};

} // namespace lantavue
