#pragma once

#include <SDL_video.h>

#include "EventSource.h"

namespace fl {

// The events of an SDL window: SDL's event queue, and the window system's
// connection (see fl::eventConnection) for the last sub-millisecond waits.
class SdlEvents : public EventSource {
 public:
  explicit SdlEvents(SDL_Window* window);

  std::optional<SDL_Event> poll() override;
  std::optional<SDL_Event> wait(int milliseconds) override;
  // Where there is no connection to wait on, the time is slept.
  void waitForInput(int64_t micros) override;
  bool textInputActive() const override;
  void setTextInput(bool active) override;

 private:
  int connection_;
};

}  // namespace fl
