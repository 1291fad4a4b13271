#include "SdlHost.h"

#include <sys/prctl.h>

#include <chrono>
#include <cstdlib>

#include "EventLoop.h"
#include "SdlAudio.h"
#include "SdlEvents.h"
#include "SdlWindow.h"
#include "TerminationSignals.h"
#include "TtfFonts.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/WrapText.h"

namespace fl {

namespace {

// Starts SDL's video. Without a display SDL falls back to drivers that show
// nothing (offscreen, dummy); those count only when asked for by name.
void startVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Error(std::string("no display: the window cannot be shown (") + SDL_GetError() + ")");
  std::string driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && SDL_strcasecmp(requested, driver.c_str()) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("no display: the window cannot be shown (no X11 or Wayland display was found; is DISPLAY set?)");
  }
}

}  // namespace

struct SdlHost::Impl {
  ~Impl() {
    window.reset();
    audio.reset();
    fonts.reset();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }

  SdlAudio& openAudio() {
    if (!audio) audio = std::make_unique<SdlAudio>();
    return *audio;
  }

  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<TtfFonts> fonts = std::make_unique<TtfFonts>();
  std::unique_ptr<SdlWindow> window;
};

// Sleeps and waits of the main thread end when asked, not up to 50 µs later
// (Linux's default timer slack): deadlines are met to the microsecond. SDL
// would turn SIGTERM and SIGINT into a plain quit; the event loop takes
// termination signals itself (TerminationSignals).
SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {
  prctl(PR_SET_TIMERSLACK, 1UL);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlHost::~SdlHost() = default;

int64_t SdlHost::nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - impl_->start).count();
}

TextMeasure& SdlHost::textMeasure() { return *impl_->fonts; }

// Opens the sound device too: a session without its sounds is not valid, so
// a missing device is reported before the session starts.
void SdlHost::openWindow(Window& window) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  startVideo();
  if (!TTF_WasInit() && TTF_Init() != 0) throw Error(std::string("the text engine failed: ") + TTF_GetError());
  impl_->window.reset();
  impl_->window = std::make_unique<SdlWindow>(window, *impl_->fonts);
  impl_->openAudio();
}

int SdlHost::run(Application& application) {
  if (!impl_->window) throw Error("the application has no window to run in");
  SdlEvents events(impl_->window->handle());
  TerminationSignals signals;
  EventLoop loop(*impl_->window, events, *this);
  int code = loop.run(application);
  if (application.endingSignal()) signals.endedTheLoop();
  return code;
}

std::optional<int> SdlHost::pendingTerminationSignal() { return fl::pendingTerminationSignal(); }

std::shared_ptr<const SoundData> SdlHost::loadSound(const std::string& path, const std::string& name) {
  return impl_->openAudio().load(path, name);
}

void SdlHost::playSound(const Sound& sound, double startTime, int loops, const SoundTransform& transform) {
  impl_->openAudio().play(sound, startTime, loops, transform);
}

void SdlHost::preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) {
  if (impl_->window) impl_->window->preparePicture(picture, width, height);
}

// The task shows the pointer on every frame of the configuration screen:
// only a change reaches the window system.
void SdlHost::setMouseVisible(bool visible) {
  int wanted = visible ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

// Without a display the box cannot be shown; the text has been printed
// already, so nothing more is done. SDL's box is as wide as the text's
// longest line, so the text is wrapped: 80 characters of its font (at most
// 12 pixels each) fit a screen 1024 pixels wide. A termination signal ends
// the program, box included (MessageBoxSignals).
void SdlHost::showMessageBox(const std::string& caption, const std::string& text) {
  constexpr size_t kLineLength = 80;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_Window* parent = impl_->window ? impl_->window->handle() : nullptr;
  MessageBoxSignals signals;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), wrapText(text, kLineLength).c_str(), parent);
}

std::unique_ptr<Host> createDesktopHost() { return std::make_unique<SdlHost>(); }

}  // namespace fl
