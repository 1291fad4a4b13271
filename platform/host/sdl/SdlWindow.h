#pragma once

#include <memory>
#include <optional>

#include "LoopWindow.h"
#include "SdlResources.h"
#include "StageRenderer.h"
#include "fl/Stage.h"

namespace fl {

class Window;

// The SDL window of an fl::Window, with its renderer; the stage is kept at
// the size of the window's drawable area.
class SdlWindow : public LoopWindow {
 public:
  // Throws when the window or its renderer cannot be made. Text is drawn
  // in `fonts`.
  SdlWindow(Window& window, TtfFonts& fonts);

  Stage& stage() override { return *stage_; }
  int frameRate() const override { return frameRate_; }
  SDL_Window* handle() const { return window_.get(); }

  void draw() override { renderer_->draw(*stage_); }
  void preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) {
    renderer_->prepare(picture, width, height);
  }
  void resized() override;
  SDL_FPoint toStage(int x, int y) const override;

 private:
  std::shared_ptr<Stage> stage_;
  WindowHandle window_;
  RendererHandle sdlRenderer_;
  std::optional<StageRenderer> renderer_;
  int frameRate_;
};

}  // namespace fl
