#pragma once

#include <SDL_rect.h>

#include "fl/Stage.h"

namespace fl {

// The window as the event loop sees it: a stage to draw at a frame rate.
class LoopWindow {
 public:
  virtual ~LoopWindow() = default;

  virtual Stage& stage() = 0;
  virtual int frameRate() const = 0;
  // Draws the stage and presents it.
  virtual void draw() = 0;
  // Takes the new size of the drawable area (after a resize).
  virtual void resized() = 0;
  // A point in window coordinates, in stage pixels.
  virtual SDL_FPoint toStage(int x, int y) const = 0;
};

}  // namespace fl
