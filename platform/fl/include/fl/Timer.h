#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace fl {

// One-shot timers, fired by the host on the main thread between frames and key
// events, each as close to its deadline as the host can.
class Timer {
 public:
  static void delay(std::function<void()> callback, int milliseconds);

  // For hosts: the earliest deadline (microseconds of Host::nowMicros).
  static std::optional<int64_t> nextDeadline();
  // Fires the earliest call whose deadline is at or before `nowMicros`;
  // false when none is due. Calls with equal deadlines fire in the order
  // they were scheduled.
  static bool fireNextDue(int64_t nowMicros);
  static void clear();
};

}  // namespace fl
