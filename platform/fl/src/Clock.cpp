/*
 * Holds the process-wide current clock, which must be set before current() is called;
 * setCurrent(nullptr) unsets it.
 */
#include "fl/Clock.h"

#include "fl/Error.h"

namespace fl {

namespace {
Clock* currentClock = nullptr;
}

Clock& Clock::current() {
  if (!currentClock) throw Error("no clock is set up to tell the time");
  return *currentClock;
}

void Clock::setCurrent(Clock* clock) { currentClock = clock; }

}  // namespace fl
