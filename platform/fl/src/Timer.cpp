#include "fl/Timer.h"

#include <map>
#include <utility>

#include "fl/Host.h"

namespace fl {

namespace {

// Delayed calls by (deadline, order of scheduling).
std::multimap<std::pair<int64_t, uint64_t>, std::function<void()>> scheduled;
uint64_t scheduledCount = 0;

}  // namespace

void Timer::delay(std::function<void()> callback, int milliseconds) {
  int64_t deadline = Host::current().nowMicros() + int64_t{milliseconds} * 1000;
  scheduled.emplace(std::make_pair(deadline, scheduledCount++), std::move(callback));
}

std::optional<int64_t> Timer::nextDeadline() {
  if (scheduled.empty()) return std::nullopt;
  return scheduled.begin()->first.first;
}

bool Timer::fireNextDue(int64_t nowMicros) {
  if (scheduled.empty() || scheduled.begin()->first.first > nowMicros) return false;
  auto callback = std::move(scheduled.begin()->second);
  scheduled.erase(scheduled.begin());
  callback();
  return true;
}

void Timer::clear() { scheduled.clear(); }

}  // namespace fl
