#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <optional>

namespace fl {

// Where the event loop takes its events from: the queue of window events,
// and the window system's connection, on which a wait can be finer than the
// queue's whole milliseconds.
class EventSource {
 public:
  virtual ~EventSource() = default;

  // The next waiting event, without waiting.
  virtual std::optional<SDL_Event> poll() = 0;
  // The next event, waiting up to `milliseconds` for one. The wait counts in
  // whole ticks, so it may end up to a millisecond early.
  virtual std::optional<SDL_Event> wait(int milliseconds) = 0;
  // Waits up to `micros` for input on the window system's connection,
  // without taking it: the next poll does.
  virtual void waitForInput(int64_t micros) = 0;

  // Text input (and an input method), which runs only while an input field
  // has the focus.
  virtual bool textInputActive() const = 0;
  virtual void setTextInput(bool active) = 0;
};

}  // namespace fl
