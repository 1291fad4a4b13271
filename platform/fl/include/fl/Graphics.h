#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fl {

class SVG;

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle united(const Rectangle& other) const;
  bool operator==(const Rectangle&) const = default;
};

// The drawing of a sprite or shape: a list of filled rectangles and pictures,
// painted in order.
class Graphics {
 public:
  struct Command {
    enum class Kind { FillRect, Picture };
    Kind kind = Kind::FillRect;
    Rectangle rect;
    uint32_t color = 0;   // FillRect: RGB
    double alpha = 1;     // FillRect: 0 (no fill) to 1
    std::shared_ptr<const SVG> picture;  // Picture

    bool operator==(const Command&) const = default;
  };

  explicit Graphics(std::function<void()> onChange = {}) : onChange_(std::move(onChange)) {}

  void beginFill(uint32_t color, double alpha = 1);
  void drawRect(double x, double y, double width, double height);
  void drawPicture(std::shared_ptr<const SVG> picture, double x, double y, double width, double height);
  void clear();

  const std::vector<Command>& commands() const { return commands_; }
  std::optional<Rectangle> bounds() const;
  // Keeps the commands for the next comparison; true when they differ from
  // those kept before.
  bool keepCommands() const;

 private:
  void changed();

  std::vector<Command> commands_;
  mutable std::vector<Command> keptCommands_;
  std::optional<uint32_t> fillColor_;
  double fillAlpha_ = 1;
  std::function<void()> onChange_;
};

}  // namespace fl
