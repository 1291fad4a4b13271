#pragma once

#include <SDL_events.h>

#include <optional>
#include <thread>

namespace fl {

// A termination signal (SIGTERM, SIGINT or SIGHUP) as an event in SDL's
// queue, so that the event loop handles it between events, as it handles the
// window's close.
SDL_Event terminationEvent(int signal);
// The signal that `event` stands for, when it is a termination event.
std::optional<int> terminationSignal(const SDL_Event& event);

// While one exists, SIGTERM, SIGINT and SIGHUP no longer end the process at
// once: each becomes a termination event, and putting it in the queue wakes
// the loop's wait. A signal that the process was started ignoring (SIGHUP
// under nohup, SIGINT in a background job) stays ignored. SDL's events must
// be running, without SDL's own handlers (SDL_HINT_NO_SIGNAL_HANDLERS); one
// exists at a time.
class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  std::thread forwarder_;
};

}  // namespace fl
