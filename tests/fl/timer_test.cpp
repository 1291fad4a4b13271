// Delayed calls: each at its deadline, and calls with the same deadline in
// the order they were asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/Timer.h"

TEST(DelayedCalls, SameDeadlineFiresInTheOrderAsked) {
  fl::TestHost host;
  std::vector<std::string> fired;
  fl::Timer::delay([&] { fired.push_back("a"); }, 400);
  fl::Timer::delay([&] { fired.push_back("b"); }, 0);
  host.advance(100);
  fl::Timer::delay([&] { fired.push_back("c"); }, 300);
  fl::Timer::delay([&] { fired.push_back("d"); }, 300);
  host.advance(299);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  host.advance(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(host.firedCallTimes, (std::vector<int>{0, 400, 400, 400}));
}

TEST(DelayedCalls, ACallWithNoDelayRunsRightAfterTheEventThatAskedForIt) {
  fl::TestHost host;
  bool fired = false;
  host.stage().addEventListener(fl::KeyboardEvent::KEY_DOWN, [&](fl::Event&) { fl::Timer::delay([&] { fired = true; }, 0); });
  host.key(fl::Keyboard::A);
  EXPECT_TRUE(fired) << "before the next event or frame";
}
