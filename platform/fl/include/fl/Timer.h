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

  // For hosts: the earliest deadline (microseconds of Clock::nowMicros).
  static std::optional<int64_t> nextDeadline();
  static void clear();

  // For hosts: one turn of firing, the rule that every host follows. A turn
  // fires the calls that are due at its time and were scheduled before it
  // began, earliest deadline first, equal deadlines in the order they were
  // scheduled. A call scheduled during the turn waits for the next turn, even
  // with no delay, so that a chain of calls cannot hold up events and frames.
  class Turn {
   public:
    explicit Turn(int64_t nowMicros);
    // True while a call of this turn is left to fire.
    bool hasNext() const;
    // Fires the next call of this turn; false when none is left.
    bool fireNext();

   private:
    int64_t now_;
    uint64_t firstLater_;  // the scheduling number of the first call that waits for the next turn
  };
};

}  // namespace fl
