// Kept apart: the window system's headers define macros (None, Bool, ...)
// that must not reach other code.
#include "EventConnection.h"

#include <SDL_syswm.h>

namespace fl {

int eventConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return -1;
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
      return ConnectionNumber(info.info.x11.display);
#endif
    default:
      return -1;
  }
}

}  // namespace fl
