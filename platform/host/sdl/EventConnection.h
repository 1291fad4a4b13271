#pragma once

#include <SDL_video.h>

namespace fl {

// The file descriptor on which the window system's events for `window`
// arrive (the X11 or Wayland connection), or -1 where there is none to wait
// on. Waiting for it to become readable is waiting for the next event,
// with a timeout finer than SDL's whole milliseconds.
int eventConnection(SDL_Window* window);

}  // namespace fl
