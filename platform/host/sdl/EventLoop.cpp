#include "EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "FrameGrid.h"
#include "KeyCodes.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/Timer.h"

namespace fl {

int EventLoop::run(Application& application) {
  try {
    application.update();
    FrameGrid grid(clock_(), window_.frameRate());
    int64_t framePeriod = grid.nextAfter(grid.origin()) - grid.origin();
    for (int64_t nextFrame = grid.origin();; nextFrame = grid.nextAfter(clock_()))
      if (!serveUntil(nextFrame) || !frame(framePeriod)) return 0;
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
    if (clock_() >= deadline) return true;
    auto call = Timer::nextDeadline();
    auto event = waitForEvent(call ? std::min(*call, deadline) : deadline);
    if (event && !handle(*event)) return false;
  }
}

bool EventLoop::handleWaitingEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!handle(event)) return false;
  return true;
}

// The events and calls that are waiting come before the frame step, and the
// calls that the step scheduled with no delay (a trial's first beep) come
// right after it, before the frame is drawn.
bool EventLoop::frame(int64_t framePeriod) {
  if (!handleWaitingEvents()) return false;
  fireDueCalls();
  window_.stage().dispatchEnterFrame();
  fireDueCalls();
  if (window_.isCurrent()) return true;
  if (!serveCallsDueWhileDrawing(framePeriod)) return false;
  int64_t start = clock_();
  window_.draw();
  drawTimes_.add(clock_() - start);
  return true;
}

// A call that would fall due while the frame is drawn is served first, so
// that the draw does not make it late; the draw waits at most one frame
// period for such calls.
bool EventLoop::serveCallsDueWhileDrawing(int64_t framePeriod) {
  int64_t latest = clock_() + framePeriod;
  for (auto call = Timer::nextDeadline(); call && *call <= latest && *call < clock_() + drawTimes_.expected();
       call = Timer::nextDeadline())
    if (!serveUntil(*call)) return false;
  return handleWaitingEvents();
}

// SDL waits in whole milliseconds and may end a wait up to a millisecond
// early (it counts in whole ticks): the wait is rounded down, and once less
// than a millisecond is left the rest is waited precisely, on the window
// system's connection, so that an event arriving meanwhile ends the wait.
// The caller waits again while the deadline has not come.
std::optional<SDL_Event> EventLoop::waitForEvent(int64_t deadline) {
  SDL_Event event;
  int64_t remaining = deadline - clock_();
  if (remaining >= 1000)
    return SDL_WaitEventTimeout(&event, static_cast<int>(remaining / 1000)) ? std::optional(event) : std::nullopt;
  if (SDL_PollEvent(&event)) return event;
  if (remaining > 0) waitForInput(remaining);
  return std::nullopt;
}

// Without a connection to wait on, the rest is slept.
void EventLoop::waitForInput(int64_t micros) {
  int connection = window_.eventConnection();
  if (connection < 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return;
  }
  pollfd input{connection, POLLIN, 0};
  timespec timeout{0, static_cast<long>(micros * 1000)};
  ppoll(&input, 1, &timeout, nullptr);
}

bool EventLoop::handle(const SDL_Event& event) {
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
      window_.stage().windowFocus(false);
      return false;
    default:
      return true;
  }
}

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
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      window_.exposed();
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      window_.stage().windowFocus(false);
      return false;
    default:
      return true;
  }
}

void EventLoop::click(int x, int y) {
  SDL_FPoint point = window_.toStage(x, y);
  window_.stage().pointerDown(point.x, point.y);
}

void EventLoop::fireDueCalls() {
  for (Timer::Turn turn(clock_()); turn.fireNext();) {
  }
}

// Text input (and an input method) runs only while an input field has the
// focus; otherwise key events take the shortest way.
void EventLoop::followFocus() {
  bool wanted = window_.stage().focusedInputField() != nullptr;
  if (wanted == static_cast<bool>(SDL_IsTextInputActive())) return;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void EventLoop::DrawTimes::add(int64_t micros) {
  recent_[next_] = micros;
  next_ = (next_ + 1) % recent_.size();
}

int64_t EventLoop::DrawTimes::expected() const { return *std::max_element(recent_.begin(), recent_.end()); }

}  // namespace fl
