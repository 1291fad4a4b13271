#pragma once

#include <optional>

#include "fl/DisplayObject.h"
#include "fl/Graphics.h"

namespace fl {

// A container with a drawing of its own, under its children.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite() : graphics_([this] { contentChanged(); }) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

 protected:
  std::optional<Rectangle> ownBounds() const override { return graphics_.bounds(); }
  bool keepLook() const override { return graphics_.keepCommands(); }

 private:
  Graphics graphics_;
};

}  // namespace fl
