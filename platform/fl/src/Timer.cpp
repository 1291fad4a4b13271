#include "fl/Timer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "fl/Clock.h"

namespace fl {

namespace {

// Delayed calls by (deadline, order of scheduling).
using Key = std::pair<int64_t, uint64_t>;
using Calls = std::multimap<Key, std::function<void()>>;
Calls scheduled;
uint64_t scheduledCount = 0;

// The earliest call that is due at `now` and was scheduled before the call
// numbered `firstLater`; the end when there is none.
Calls::iterator firstDue(int64_t now, uint64_t firstLater) {
  auto due = scheduled.upper_bound(Key(now, std::numeric_limits<uint64_t>::max()));
  auto found = std::find_if(scheduled.begin(), due, [&](const auto& call) { return call.first.second < firstLater; });
  return found == due ? scheduled.end() : found;
}

}  // namespace

void Timer::delay(std::function<void()> callback, int milliseconds) {
  int64_t deadline = Clock::current().nowMicros() + int64_t{milliseconds} * 1000;
  scheduled.emplace(Key(deadline, scheduledCount++), std::move(callback));
}

std::optional<int64_t> Timer::nextDeadline() {
  if (scheduled.empty()) return std::nullopt;
  return scheduled.begin()->first.first;
}

void Timer::clear() { scheduled.clear(); }

Timer::Turn::Turn(int64_t nowMicros) : now_(nowMicros), firstLater_(scheduledCount) {}

bool Timer::Turn::hasNext() const { return firstDue(now_, firstLater_) != scheduled.end(); }

bool Timer::Turn::fireNext() {
  auto next = firstDue(now_, firstLater_);
  if (next == scheduled.end()) return false;
  auto callback = std::move(next->second);
  scheduled.erase(next);
  callback();
  return true;
}

}  // namespace fl
