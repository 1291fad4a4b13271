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

// From the making of one (as the event loop starts) until the process ends,
// SIGTERM, SIGINT and SIGHUP no longer end the process at once: the first one
// caught is kept (pendingTerminationSignal), and while one exists each also
// becomes a termination event, and putting it in the queue wakes the loop's
// wait. A signal that the process was started ignoring (SIGHUP under nohup,
// SIGINT in a background job) stays ignored. SDL's events must be running,
// without SDL's own handlers (SDL_HINT_NO_SIGNAL_HANDLERS); one exists at a
// time.
class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The loop has ended with the first signal's event, as the application's
  // ending signal, which it tells: the signal is no longer pending.
  void endedTheLoop();

 private:
  std::thread forwarder_;
};

// The first termination signal caught since the last TerminationSignals was
// made, unless the loop ended with it: one that came while the loop was busy
// with what then failed, or after the loop had ended.
std::optional<int> pendingTerminationSignal();

// While one exists (around the error box, once the event loop has ended), a
// termination signal ends the process at once with what one ending the loop
// leaves: the line that signalReport gives for it (prepared beforehand) on
// stderr and the status 128 + its number; so does a pending one as the box's
// handling begins. On X11 SDL shows the box from a child process that it
// forks, which inherits the window's X connection: a process forked meanwhile
// is killed when the program ends, so that neither the box nor the frozen
// window stays behind. A signal that the process was started ignoring stays
// ignored; one exists at a time.
class MessageBoxSignals {
 public:
  MessageBoxSignals();
  ~MessageBoxSignals();
  MessageBoxSignals(const MessageBoxSignals&) = delete;
  MessageBoxSignals& operator=(const MessageBoxSignals&) = delete;
};

}  // namespace fl
