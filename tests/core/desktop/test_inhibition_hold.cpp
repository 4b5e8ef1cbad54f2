#include "core/desktop/inhibition_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantavue {
namespace {

using Call = InhibitionHold::Call;

// Runs a script of events on a fresh hold and gives the calls it asked for, one letter each:
// "T" take, "G" give back, "-" nothing. Events: "+" the show starts, "-" it pauses,
// "y" the service grants the Take, "n" it answers with an error.
std::string run(const std::string& events) {
  InhibitionHold hold;
  std::string calls;
  for (const char e : events) {
    Call call = Call::None;
    switch (e) {
    case '+':
      call = hold.want(true);
      break;
    case '-':
      call = hold.want(false);
      break;
    case 'y':
      call = hold.answered(true);
      break;
    case 'n':
      call = hold.answered(false);
      break;
    }
    calls += call == Call::Take ? 'T' : call == Call::GiveBack ? 'G' : '-';
  }
  return calls;
}

TEST(InhibitionHold, CallsForEachOrderOfEvents) {
  struct Case {
    const char* events;
    const char* calls;
  };
  const Case cases[] = {
      {"-", "-"},                           // nothing while no show runs
      {"+y-", "T-G"},                       // run, granted, pause
      {"+y-+y-", "T-GT-G"}, {"+-y", "T-G"}, // paused before the answer: given back once it comes
      {"+-+y", "T---"},   // paused and run again while asking: the hold comes and stays
      {"+-+y-", "T---G"}, // and goes at the next pause
      {"+y+", "T--"},     // a second start while holding asks for nothing
      {"+n", "T-"},       // no service: one call, nothing given back
      {"+n-", "T--"},       {"+n-+y-", "T--T-G"}, // the next start asks again
      {"+-n+", "T--T"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(c.events), c.calls) << c.events;
}

TEST(InhibitionHold, ReportsWhatItHolds) {
  InhibitionHold hold;
  hold.want(true);
  EXPECT_TRUE(hold.asking());
  EXPECT_FALSE(hold.holding());
  hold.answered(true);
  EXPECT_FALSE(hold.asking());
  EXPECT_TRUE(hold.holding());
  hold.want(false);
  EXPECT_FALSE(hold.holding());
}

} // namespace
} // namespace lantavue
