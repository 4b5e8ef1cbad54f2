#include "core/desktop/inhibition_hold.h"

namespace lantavue {

InhibitionHold::Call InhibitionHold::want(bool held) {
  wanted_ = held;
  return next();
}

InhibitionHold::Call InhibitionHold::answered(bool granted) {
  asking_ = false;
  holding_ = granted;
  // A refused Take is not sent again at once; a granted one may no longer be wanted.
  return granted ? next() : Call::None;
}

InhibitionHold::Call InhibitionHold::next() {
  if (asking_)
    return Call::None;
  if (wanted_ && !holding_) {
    asking_ = true;
    return Call::Take;
  }
  if (!wanted_ && holding_) {
    holding_ = false;
    return Call::GiveBack;
  }
  return Call::None;
}

} // namespace lantavue
