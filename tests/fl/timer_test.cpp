// Delayed calls: each at its deadline, and calls with the same deadline in
// the order they were asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/Timer.h"

// "a" and "b" are asked for at time 0 and fall due at 400 and 0. After 100 ms, "c" and "d" fall
// due at 100 + 300 = 400 as well.
TEST(DelayedCalls, SameDeadlineFiresInTheOrderAsked) {
  fl::TestHost host;
  std::vector<std::string> fired;
  fl::Timer::delay([&] { fired.push_back("a"); }, 400);
  fl::Timer::delay([&] { fired.push_back("b"); }, 0);
  host.advance(100);
  fl::Timer::delay([&] { fired.push_back("c"); }, 300);
  fl::Timer::delay([&] { fired.push_back("d"); }, 300);
  // The clock stands at 399, so only "b" has fired.
  host.advance(299);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  host.advance(1);
  // At 400, the three calls with that deadline fire in the order they were asked for, so "a" comes
  // before "c" and "d".
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(host.firedCallTimes, (std::vector<int>{0, 400, 400, 400}));
}

TEST(DelayedCalls, ACallWithNoDelayRunsRightAfterTheEventThatAskedForIt) {
  fl::TestHost host;
  bool fired = false;
  // A zero-delay call asked for inside a key listener fires before host.key returns.
  host.stage().addEventListener(fl::KeyboardEvent::KEY_DOWN, [&](fl::Event&) { fl::Timer::delay([&] { fired = true; }, 0); });
  host.key(fl::Keyboard::A);
  EXPECT_TRUE(fired) << "before the next event or frame";
}

// The one rule of firing that both hosts follow: a turn fires what was due
// when it began; what a firing call asks for waits for the next turn.
TEST(DelayedCalls, ACallAskedForWhileCallsFireWaitsForTheNextTurn) {
  fl::TestHost host;
  std::vector<std::string> fired;
  auto first = [&] {
    fired.push_back("first");
    fl::Timer::delay([&] { fired.push_back("asked by the first"); }, 0);
  };
  fl::Timer::delay(first, 0);
  fl::Timer::delay([&] { fired.push_back("later"); }, 1);
  // A turn fires only what was due at the time it is given. "later" falls due a millisecond after
  // it, and the call that "first" asks for is queued while "first" fires, so neither is in this
  // turn.
  fl::Timer::Turn turn(host.nowMicros());
  EXPECT_TRUE(turn.fireNext());
  EXPECT_FALSE(turn.hasNext());
  EXPECT_FALSE(turn.fireNext());
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  // The clock has not moved, so this turn picks up the call that "first" asked for, but "later" is
  // still not due.
  fl::Timer::Turn next(host.nowMicros());
  EXPECT_TRUE(next.fireNext());
  EXPECT_FALSE(next.fireNext()) << "the call due a millisecond later";
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "asked by the first"}));
}

TEST(DelayedCalls, TheTestHostFiresWhatAFiringCallAsksForInTheNextTurn) {
  fl::TestHost host;
  std::vector<std::string> fired;
  auto askedByTheKey = [&] {
    fired.push_back("asked by the key");
    fl::Timer::delay([&] { fired.push_back("asked by that call"); }, 0);
  };
  host.stage().addEventListener(fl::KeyboardEvent::KEY_DOWN, [&](fl::Event&) { fl::Timer::delay(askedByTheKey, 0); });
  host.key(fl::Keyboard::A);
  EXPECT_EQ(fired, std::vector<std::string>{"asked by the key"});
  // Advancing by zero runs one more turn without moving the clock, so both calls fire at time 0.
  host.advance(0);
  EXPECT_EQ(fired, (std::vector<std::string>{"asked by the key", "asked by that call"}));
  EXPECT_EQ(host.firedCallTimes, (std::vector<int>{0, 0}));
}
