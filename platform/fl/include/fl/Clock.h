#pragma once

#include <cstdint>

namespace fl {

// The application's clock. The host provides it (a host is its clock); the
// event loop and delayed calls (fl::Timer) read it, and so does
// System::getTimer.
class Clock {
 public:
  virtual ~Clock() = default;

  // The clock in use: the current host's (Host::setCurrent sets it), or one
  // that a test sets.
  static Clock& current();
  static void setCurrent(Clock* clock);

  // Microseconds since the application started, from a monotonic clock.
  virtual int64_t nowMicros() = 0;
};

}  // namespace fl
