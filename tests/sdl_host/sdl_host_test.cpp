// The SDL host with a real window on SDL's dummy video driver, drawn by the
// software renderer; no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlHost.h"
#include "fl/SVG.h"
#include "fl/Window.h"
#include "fl/WindowAttributes.h"

namespace {

struct SdlHostTest : ::testing::Test {
  SdlHostTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // The colour at (x, y) of the window's back buffer, as 0xRRGGBB.
  static uint32_t pixel(int x, int y) {
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);  // the host's window, the only one made
    SDL_Rect place{x, y, 1, 1};
    uint32_t color = 0;
    if (!sdlWindow ||
        SDL_RenderReadPixels(SDL_GetRenderer(sdlWindow), &place, SDL_PIXELFORMAT_ARGB8888, &color, 4) != 0)
      ADD_FAILURE() << "no window to read: " << SDL_GetError();
    return color & 0xFFFFFF;
  }

  static fl::WindowAttributes softwareWindow() {
    fl::WindowAttributes attributes;
    attributes.width = 100;
    attributes.height = 100;
    attributes.context.emplace().hardware = false;
    return attributes;
  }

  fl::SdlHost host;
  fl::Window window{softwareWindow()};
};

// The window's renderer rasterizes the picture and copies it to the top-left
// corner of the back buffer, which the next frame clears.
TEST_F(SdlHostTest, PreparingAPictureHandsItToTheWindowsRenderer) {
  auto red = fl::SVG::parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">
      <rect width="4" height="3" fill="#ff0000"/></svg>)",
                            "red");
  host.openWindow(window);
  ASSERT_NE(pixel(10, 10), 0xFF0000u);

  host.preparePicture(red, 20, 20);
  EXPECT_EQ(pixel(10, 10), 0xFF0000u);
  EXPECT_NE(pixel(30, 30), 0xFF0000u) << "prepared at its size";
}

}  // namespace
