#pragma once

#include <memory>
#include <optional>

#include "SdlResources.h"
#include "StageRenderer.h"
#include "fl/Stage.h"

namespace fl {

class Window;

// The SDL window of an fl::Window, with its renderer; the stage is kept at
// the size of the window's drawable area.
class SdlWindow {
 public:
  // Throws when the window or its renderer cannot be made.
  explicit SdlWindow(Window& window);

  Stage& stage() { return *stage_; }
  int frameRate() const { return frameRate_; }
  SDL_Window* handle() const { return window_.get(); }
  // See fl::eventConnection.
  int eventConnection() const { return eventConnection_; }

  // True when the picture on screen is the stage's picture now.
  bool isCurrent() const { return renderer_->isCurrent(*stage_); }
  // Draws the stage when something on it changed; true when it drew.
  bool draw() { return renderer_->draw(*stage_); }
  // Takes the new size of the drawable area (after a resize).
  void resized();
  // The content was lost (for example when uncovered): draw it again.
  void exposed() { renderer_->invalidate(); }
  // A point in window coordinates, in stage pixels.
  SDL_FPoint toStage(int x, int y) const;

 private:
  std::shared_ptr<Stage> stage_;
  WindowHandle window_;
  RendererHandle sdlRenderer_;
  std::optional<StageRenderer> renderer_;
  int frameRate_;
  int eventConnection_;
};

}  // namespace fl
