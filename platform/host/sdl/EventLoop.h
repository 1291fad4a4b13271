#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "SdlWindow.h"

namespace fl {

class Application;

// The event loop of the SDL host. Between deadlines it sleeps in SDL's event
// wait, so a key event is dispatched as soon as it arrives, not once per
// frame. Deadlines are the next delayed call (met to well under a
// millisecond) and the next frame, on a fixed grid at the window's frame
// rate; a frame that is missed is skipped, so the grid never drifts.
class EventLoop {
 public:
  using Clock = std::function<int64_t()>;  // microseconds, monotonic

  EventLoop(SdlWindow& window, Clock clock) : window_(window), clock_(std::move(clock)) {}
  // Runs until the window is closed (0) or the application exits.
  int run(Application& application);

 private:
  std::optional<SDL_Event> waitForEvent(int64_t deadline, bool precise);
  // False when the event ends the loop.
  bool handle(const SDL_Event& event);
  bool handleWindowEvent(const SDL_WindowEvent& event);
  void click(int x, int y);
  void fireDueCalls();
  void frame();
  int64_t nextFrameAfter(int64_t time) const;
  void followFocus();

  SdlWindow& window_;
  Clock clock_;
  int64_t frameOrigin_ = 0;
};

}  // namespace fl
