/*
 * Wraps SDL's event queue and its text-input switch. The connection found at construction decides
 * whether a short wait polls a descriptor or sleeps.
 */
#include "SdlEvents.h"

#include <poll.h>

#include <chrono>
#include <thread>

#include "EventConnection.h"

namespace fl {

// Looked up once; a -1 here holds for the object's whole life.
SdlEvents::SdlEvents(SDL_Window* window) : connection_(eventConnection(window)) {}

std::optional<SDL_Event> SdlEvents::poll() {
  SDL_Event event;
  return SDL_PollEvent(&event) ? std::optional(event) : std::nullopt;
}

std::optional<SDL_Event> SdlEvents::wait(int milliseconds) {
  SDL_Event event;
  return SDL_WaitEventTimeout(&event, milliseconds) ? std::optional(event) : std::nullopt;
}

void SdlEvents::waitForInput(int64_t micros) {
  if (connection_ < 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return;
  }
  pollfd input{connection_, POLLIN, 0};
  // ppoll's timespec allows waits finer than a millisecond; 1500 µs becomes 0 s and 1,500,000 ns.
  timespec timeout{static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000 * 1000)};
  // The result is not needed: input, timeout or signal all return, and the caller's next poll and
  // deadline check decide.
  ppoll(&input, 1, &timeout, nullptr);
}

bool SdlEvents::textInputActive() const { return SDL_IsTextInputActive(); }

void SdlEvents::setTextInput(bool active) {
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace fl
