#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "DisplaySignature.h"
#include "EventSource.h"
#include "LoopWindow.h"
#include "fl/Clock.h"

namespace fl {

class Application;

// The event loop of the SDL host. Between deadlines it sleeps in the event
// wait, so a key event is dispatched as soon as it arrives, not once per
// frame. Deadlines are the delayed calls (met to well under a millisecond)
// and the frames, on a fixed grid at the window's frame rate. Nothing that is
// due waits for a draw: a frame first handles the waiting events and due
// calls, then runs the frame step and the calls it scheduled with no delay,
// and draws only when the picture changed, after the calls that would fall
// due while it draws.
//
// It reaches the clock, the events and the window only through the
// interfaces it is given, so that a test runs it on a virtual clock.
class EventLoop {
 public:
  // `clock` is the one that delayed calls read (Clock::current()).
  EventLoop(LoopWindow& window, EventSource& events, Clock& clock) : window_(window), events_(events), clock_(clock) {}
  // Runs until the window is closed (0), a termination signal ends it (128 +
  // the signal's number, as the application's endingSignal) or the
  // application exits.
  int run(Application& application);

 private:
  // The durations of the last few draws; the longest is what the next one
  // is expected to take.
  class DrawTimes {
   public:
    void add(int64_t micros);
    int64_t expected() const;

   private:
    std::array<int64_t, 8> recent_{};
    size_t next_ = 0;
  };

  // Each returns false when an event ended the loop.
  bool serveUntil(int64_t deadline);
  bool handleWaitingEvents();
  bool frame(int64_t framePeriod);
  bool serveCallsDueWhileDrawing(int64_t framePeriod);
  bool handle(const SDL_Event& event);
  bool handleWindowEvent(const SDL_WindowEvent& event);
  bool close();
  int endCode(Application& application) const;

  void draw(DisplaySignature picture);
  std::optional<SDL_Event> waitForEvent(int64_t deadline);
  void click(int x, int y);
  void fireDueCalls();
  void followFocus();

  LoopWindow& window_;
  EventSource& events_;
  Clock& clock_;
  DrawTimes drawTimes_;
  // The picture on screen; none before the first draw and after the
  // window's content was lost.
  std::optional<DisplaySignature> shown_;
  // Events handled and calls fired so far: tells whether anything ran
  // during a wait.
  uint64_t served_ = 0;
  std::optional<int> endingSignal_;
};

}  // namespace fl
