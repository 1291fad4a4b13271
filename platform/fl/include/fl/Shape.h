/*
 * A childless display object drawn by its own Graphics, whose bounds and keepCommands answer for
 * the shape's bounds and keepLook.
 */
#pragma once

#include <optional>

#include "fl/DisplayObject.h"
#include "fl/Graphics.h"

namespace fl {

// A drawing without children.
class Shape : public DisplayObject {
 public:
  // Hands graphics_ a callback that marks this shape's content as changed.
  Shape() : graphics_([this] { contentChanged(); }) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  std::optional<Rectangle> localBounds() const override { return graphics_.bounds(); }

 protected:
  bool keepLook() const override { return graphics_.keepCommands(); }

 private:
  Graphics graphics_;
};

}  // namespace fl
