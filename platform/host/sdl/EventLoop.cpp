#include "EventLoop.h"

#include <algorithm>

#include "FrameGrid.h"
#include "KeyCodes.h"
#include "TerminationSignals.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/Timer.h"

namespace fl {

int EventLoop::run(Application& application) {
  try {
    application.update();
    FrameGrid grid(clock_.nowMicros(), window_.frameRate());
    int64_t framePeriod = grid.nextAfter(grid.origin()) - grid.origin();
    for (int64_t nextFrame = grid.origin();; nextFrame = grid.nextAfter(clock_.nowMicros()))
      if (!serveUntil(nextFrame) || !frame(framePeriod)) return endCode(application);
  } catch (const ExitRequest& request) {
    return request.code;
  }
}

// Handles events as they arrive and fires delayed calls at their deadlines
// until `deadline`.
bool EventLoop::serveUntil(int64_t deadline) {
  for (;;) {
    fireDueCalls();
    followFocus();
    if (clock_.nowMicros() >= deadline) return true;
    auto call = Timer::nextDeadline();
    auto event = waitForEvent(call ? std::min(*call, deadline) : deadline);
    if (event && !handle(*event)) return false;
  }
}

bool EventLoop::handleWaitingEvents() {
  while (auto event = events_.poll())
    if (!handle(*event)) return false;
  return true;
}

// The events and calls that are waiting come before the frame step, and the
// calls that the step scheduled with no delay (a trial's first beep) come
// right after it, before the frame is drawn. The picture is summed up once,
// and again only when something ran while the draw waited for calls.
bool EventLoop::frame(int64_t framePeriod) {
  if (!handleWaitingEvents()) return false;
  fireDueCalls();
  window_.stage().dispatchEnterFrame();
  fireDueCalls();
  auto picture = DisplaySignature::of(window_.stage());
  if (shown_ == picture) return true;
  uint64_t servedBefore = served_;
  if (!serveCallsDueWhileDrawing(framePeriod)) return false;
  if (served_ != servedBefore) picture = DisplaySignature::of(window_.stage());
  draw(std::move(picture));
  return true;
}

// A call that would fall due while the frame is drawn is served first, so
// that the draw does not make it late; the draw waits at most one frame
// period for such calls.
bool EventLoop::serveCallsDueWhileDrawing(int64_t framePeriod) {
  int64_t latest = clock_.nowMicros() + framePeriod;
  for (auto call = Timer::nextDeadline();
       call && *call <= latest && *call < clock_.nowMicros() + drawTimes_.expected(); call = Timer::nextDeadline())
    if (!serveUntil(*call)) return false;
  return handleWaitingEvents();
}

void EventLoop::draw(DisplaySignature picture) {
  int64_t start = clock_.nowMicros();
  window_.draw();
  drawTimes_.add(clock_.nowMicros() - start);
  shown_ = std::move(picture);
}

// The event wait counts in whole milliseconds and may end up to a
// millisecond early: the wait is rounded down, and once less than a
// millisecond is left the rest is waited precisely, on the window system's
// connection, so that an event arriving meanwhile ends the wait. The caller
// waits again while the deadline has not come.
std::optional<SDL_Event> EventLoop::waitForEvent(int64_t deadline) {
  int64_t remaining = deadline - clock_.nowMicros();
  if (remaining >= 1000) return events_.wait(static_cast<int>(remaining / 1000));
  if (auto event = events_.poll()) return event;
  if (remaining > 0) events_.waitForInput(remaining);
  return std::nullopt;
}

bool EventLoop::handle(const SDL_Event& event) {
  ++served_;
  switch (event.type) {
    case SDL_KEYDOWN:
      window_.stage().keyDown(classicKeyCode(event.key.keysym.sym, event.key.keysym.scancode), event.key.repeat != 0);
      return true;
    case SDL_TEXTINPUT:
      window_.stage().textInput(event.text.text);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) click(event.button.x, event.button.y);
      return true;
    case SDL_WINDOWEVENT:
      return handleWindowEvent(event.window);
    case SDL_QUIT:
      return close();
    default:
      if (auto signal = terminationSignal(event)) {
        endingSignal_ = signal;
        return close();
      }
      return true;
  }
}

// A resized or uncovered window has lost its content: the next frame draws
// it again.
bool EventLoop::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      window_.stage().windowFocus(false);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      window_.stage().windowFocus(true);
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window_.resized();
      shown_.reset();
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      shown_.reset();
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      return close();
    default:
      return true;
  }
}

// Ends the loop as the window's close does: the window loses the focus
// ("deactivate"). What was handled before is complete, since events are
// handled one at a time.
bool EventLoop::close() {
  window_.stage().windowFocus(false);
  return false;
}

// The exit code of the loop that an event ended; a shell reports a process
// that a signal ended with the same code.
int EventLoop::endCode(Application& application) const {
  if (!endingSignal_) return 0;
  application.setEndingSignal(*endingSignal_);
  return 128 + *endingSignal_;
}

void EventLoop::click(int x, int y) {
  SDL_FPoint point = window_.toStage(x, y);
  window_.stage().pointerDown(point.x, point.y);
}

// One turn of firing (Timer::Turn): what the calls ask for waits for the
// next turn, so that a chain of calls cannot hold up events.
void EventLoop::fireDueCalls() {
  for (Timer::Turn turn(clock_.nowMicros()); turn.fireNext();) ++served_;
}

// Text input (and an input method) runs only while an input field has the
// focus; otherwise key events take the shortest way.
void EventLoop::followFocus() {
  bool wanted = window_.stage().focusedInputField() != nullptr;
  if (wanted != events_.textInputActive()) events_.setTextInput(wanted);
}

void EventLoop::DrawTimes::add(int64_t micros) {
  recent_[next_] = micros;
  next_ = (next_ + 1) % recent_.size();
}

int64_t EventLoop::DrawTimes::expected() const { return *std::max_element(recent_.begin(), recent_.end()); }

}  // namespace fl
