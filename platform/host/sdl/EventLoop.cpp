#include "EventLoop.h"

#include <chrono>
#include <thread>

#include "KeyCodes.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/Timer.h"

namespace fl {

int EventLoop::run(Application& application) {
  try {
    application.update();
    frameOrigin_ = clock_();
    int64_t nextFrame = frameOrigin_;
    for (;;) {
      auto call = Timer::nextDeadline();
      bool callFirst = call && *call < nextFrame;
      if (auto event = waitForEvent(callFirst ? *call : nextFrame, callFirst); event && !handle(*event)) return 0;
      fireDueCalls();
      if (clock_() >= nextFrame) {
        frame();
        nextFrame = nextFrameAfter(clock_());
      }
      followFocus();
    }
  } catch (const ExitRequest& request) {
    return request.code;
  }
}

// SDL waits in whole milliseconds and may end a wait up to a millisecond
// early (it counts in whole ticks); the caller waits again until the deadline.
// For a frame, waking up to a millisecond late is harmless, so the wait is
// rounded up. A delayed call must not be late: the wait is rounded down, and
// once less than a millisecond is left it is slept precisely.
std::optional<SDL_Event> EventLoop::waitForEvent(int64_t deadline, bool precise) {
  SDL_Event event;
  int64_t remaining = deadline - clock_();
  int64_t milliseconds = precise ? remaining / 1000 : (remaining + 999) / 1000;
  if (milliseconds > 0)
    return SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) ? std::optional(event) : std::nullopt;
  if (SDL_PollEvent(&event)) return event;
  if (remaining > 0) std::this_thread::sleep_for(std::chrono::microseconds(remaining));
  return std::nullopt;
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

// Calls scheduled while firing, even with no delay, wait for the next turn,
// so that they cannot hold up events.
void EventLoop::fireDueCalls() {
  int64_t now = clock_();
  while (Timer::fireNextDue(now)) {
  }
}

void EventLoop::frame() {
  window_.stage().dispatchEnterFrame();
  window_.draw();
}

// The first frame time of the grid that lies after `time`.
int64_t EventLoop::nextFrameAfter(int64_t time) const {
  int64_t rate = window_.frameRate();
  int64_t index = (time - frameOrigin_) * rate / 1'000'000 + 1;
  return frameOrigin_ + (index * 1'000'000 + rate - 1) / rate;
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

}  // namespace fl
