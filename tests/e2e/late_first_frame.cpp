// Preloaded into the program (LD_PRELOAD) to make its first frame late, as on
// a cold or busy machine: the first SDL_RenderPresent waits
// E2E_FIRST_FRAME_DELAY_MS milliseconds, then presents; the later ones
// present at once.
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static std::once_flag firstFrame;
  std::call_once(firstFrame, [] {
    const char* delay = std::getenv("E2E_FIRST_FRAME_DELAY_MS");
    if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  });
  present(renderer);
}
