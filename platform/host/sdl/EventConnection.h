#pragma once

#include <SDL_video.h>

namespace fl {

// The file descriptor of the X11 connection on which the events for
// `window` arrive, or -1 under any other window system (Wayland included),
// where there is none to wait on. Waiting for it to become readable is
// waiting for the next event, with a timeout finer than SDL's whole
// milliseconds.
int eventConnection(SDL_Window* window);

}  // namespace fl
