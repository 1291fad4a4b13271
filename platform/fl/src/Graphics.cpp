/*
 * Records drawing as a list of commands (filled rectangles and pictures) and calls an optional
 * change callback after each edit; bounds unite the rectangles of all commands.
 */
#include "fl/Graphics.h"

#include <algorithm>

namespace fl {

// Smallest rectangle covering both: {0,0,2,2} with {1,1,3,1} gives {0,0,4,2}.
Rectangle Rectangle::united(const Rectangle& other) const {
  double left = std::min(x, other.x);
  double top = std::min(y, other.y);
  double right = std::max(x + width, other.x + other.width);
  double bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

void Graphics::beginFill(uint32_t color, double alpha) {
  // Only the low 24 bits of the color are kept, and alpha is clamped to 0 through 1.
  fillColor_ = color & 0xFFFFFF;
  fillAlpha_ = std::clamp(alpha, 0.0, 1.0);
}

void Graphics::drawRect(double x, double y, double width, double height) {
  Command command;
  command.kind = Command::Kind::FillRect;
  command.rect = {x, y, width, height};
  command.color = fillColor_.value_or(0);
  // Without a beginFill since the last clear, the rectangle is recorded with alpha 0.
  command.alpha = fillColor_ ? fillAlpha_ : 0;
  commands_.push_back(std::move(command));
  changed();
}

void Graphics::drawPicture(std::shared_ptr<const SVG> picture, double x, double y, double width, double height) {
  Command command;
  command.kind = Command::Kind::Picture;
  command.rect = {x, y, width, height};
  command.picture = std::move(picture);
  commands_.push_back(std::move(command));
  changed();
}

void Graphics::clear() {
  commands_.clear();
  fillColor_.reset();
  changed();
}

std::optional<Rectangle> Graphics::bounds() const {
  std::optional<Rectangle> result;
  for (const auto& command : commands_) result = result ? result->united(command.rect) : command.rect;
  return result;
}

// True only when the commands differ from those kept at the last call, and then the current ones
// are kept.
bool Graphics::keepCommands() const {
  if (keptCommands_ == commands_) return false;
  keptCommands_ = commands_;
  return true;
}

void Graphics::changed() {
  if (onChange_) onChange_();
}

}  // namespace fl
