#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fl {

class Graphics;

// An SVG picture, parsed once. It draws stretched to any rectangle: the
// document's width and height are scaled each by itself.
class SVG : public std::enable_shared_from_this<SVG> {
 public:
  // Throws when `text` is no SVG document; `name` names it in the message.
  static std::shared_ptr<SVG> parse(const std::string& text, const std::string& name);
  ~SVG();
  SVG(const SVG&) = delete;
  SVG& operator=(const SVG&) = delete;

  // Adds the picture to `graphics` with its top-left corner at (x, y).
  void render(Graphics& graphics, double x, double y, double width, double height) const;
  // Has the picture drawn at width x height pixels now, so that its first
  // showing at that size takes no longer than a later one.
  void prepare(int width, int height) const;

  const std::string& name() const { return name_; }
  double documentWidth() const { return documentWidth_; }
  double documentHeight() const { return documentHeight_; }

  // The picture stretched to width x height pixels, as premultiplied ARGB
  // words (0xAARRGGBB), row by row.
  std::vector<uint32_t> rasterize(int width, int height) const;

 private:
  struct Handle;
  SVG(std::unique_ptr<Handle> handle, std::string name, double width, double height);

  std::unique_ptr<Handle> handle_;
  std::string name_;
  double documentWidth_;
  double documentHeight_;
};

}  // namespace fl
