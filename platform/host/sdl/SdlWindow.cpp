#include "SdlWindow.h"

#include <cstring>
#include <iostream>
#include <string>

#include "fl/Error.h"
#include "fl/Window.h"

namespace fl {

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 480;
constexpr int kDefaultFrameRate = 60;
constexpr uint32_t kDefaultBackground = 0xFFFFFF;

Uint32 windowFlags(const WindowAttributes& attributes) {
  const std::pair<const std::optional<bool>*, Uint32> flags[] = {
      {&attributes.fullscreen, SDL_WINDOW_FULLSCREEN_DESKTOP}, {&attributes.resizable, SDL_WINDOW_RESIZABLE},
      {&attributes.borderless, SDL_WINDOW_BORDERLESS},         {&attributes.hidden, SDL_WINDOW_HIDDEN},
      {&attributes.maximized, SDL_WINDOW_MAXIMIZED},           {&attributes.minimized, SDL_WINDOW_MINIMIZED},
      {&attributes.alwaysOnTop, SDL_WINDOW_ALWAYS_ON_TOP},     {&attributes.allowHighDPI, SDL_WINDOW_ALLOW_HIGHDPI}};
  Uint32 result = 0;
  for (const auto& [attribute, flag] : flags)
    if (attribute->value_or(false)) result |= flag;
  return result;
}

// A full-screen window is also given the display's bounds as its own
// geometry: without a window manager (a kiosk, Xvfb) nothing else would make
// it cover the screen.
SDL_Rect windowGeometry(const WindowAttributes& attributes) {
  SDL_Rect display{};
  if (attributes.fullscreen.value_or(false) && SDL_GetDisplayBounds(0, &display) == 0) return display;
  return {attributes.x.value_or(SDL_WINDOWPOS_CENTERED), attributes.y.value_or(SDL_WINDOWPOS_CENTERED),
          attributes.width.value_or(kDefaultWidth), attributes.height.value_or(kDefaultHeight)};
}

bool wantsHardware(const std::optional<RenderContextAttributes>& context) {
  return !context || context->hardware.value_or(true);
}

// A window meant for an accelerated renderer is made ready for OpenGL at
// once; SDL would otherwise replace it by a new one when the renderer is made.
WindowHandle createWindow(const WindowAttributes& attributes) {
  SDL_Rect geometry = windowGeometry(attributes);
  auto create = [&](Uint32 extraFlags) {
    return WindowHandle(SDL_CreateWindow(attributes.title.value_or("").c_str(), geometry.x, geometry.y, geometry.w,
                                         geometry.h, windowFlags(attributes) | extraFlags));
  };
  WindowHandle window = wantsHardware(attributes.context) ? create(SDL_WINDOW_OPENGL) : nullptr;
  if (!window) window = create(0);
  if (!window) throw Error(std::string("the window could not be opened: ") + SDL_GetError());
  return window;
}

// The OpenGL driver's own name for the renderer (such as "llvmpipe (LLVM
// 15.0.6, 256 bits)"); empty when the renderer does not draw with OpenGL.
std::string glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if (std::strncmp(info.name, "opengl", 6) != 0) return "";
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool drawsInSoftware(const std::string& glName) {
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (glName.find(software) != std::string::npos) return true;
  return false;
}

// Tells on stderr which renderer draws the window. A renderer that draws in
// software holds up key presses and delayed calls while it draws a frame,
// which the user must know about.
void reportRenderer(SDL_Renderer* renderer, const std::string& fallBackReason) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::string glName = glRendererName(renderer);
  std::cerr << "Renderer: " << info.name << (glName.empty() ? "" : " (" + glName + ")") << '\n';
  if (!fallBackReason.empty())
    std::cerr << "No accelerated renderer could be made (" << fallBackReason
              << "): the software renderer draws instead\n";
  if (std::strcmp(info.name, "software") == 0 || drawsInSoftware(glName))
    std::cerr << "Timing suffers: this renderer draws in software, and key presses and timers wait while it draws a "
                 "changed frame (milliseconds on a large screen)\n";
}

// An accelerated renderer where there is one, else the software renderer.
RendererHandle createRenderer(SDL_Window* window, const std::optional<RenderContextAttributes>& context) {
  bool vsync = context && context->vsync.value_or(false);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
  Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  RendererHandle renderer;
  std::string fallBackReason;
  if (wantsHardware(context)) {
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag));
    if (!renderer) fallBackReason = SDL_GetError();
  }
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag));
  if (!renderer) throw Error(std::string("the window has no renderer: ") + SDL_GetError());
  reportRenderer(renderer.get(), fallBackReason);
  return renderer;
}

}  // namespace

SdlWindow::SdlWindow(Window& window, TtfFonts& fonts)
    : stage_(window.stagePointer()),
      window_(createWindow(window.attributes())),
      sdlRenderer_(createRenderer(window_.get(), window.attributes().context)),
      frameRate_(window.attributes().frameRate.value_or(kDefaultFrameRate)) {
  const auto& context = window.attributes().context;
  uint32_t background = context ? context->background.value_or(kDefaultBackground) : kDefaultBackground;
  renderer_.emplace(sdlRenderer_.get(), background, fonts);
  if (frameRate_ <= 0) frameRate_ = kDefaultFrameRate;
  stage_->setFullScreen(window.attributes().fullscreen.value_or(false));
  resized();
}

void SdlWindow::resized() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdlRenderer_.get(), &width, &height);
  stage_->setSize(width, height);
}

SDL_FPoint SdlWindow::toStage(int x, int y) const {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  const Stage& stage = *stage_;
  float scaleX = windowWidth > 0 ? static_cast<float>(stage.stageWidth()) / windowWidth : 1;
  float scaleY = windowHeight > 0 ? static_cast<float>(stage.stageHeight()) / windowHeight : 1;
  return {x * scaleX, y * scaleY};
}

}  // namespace fl
