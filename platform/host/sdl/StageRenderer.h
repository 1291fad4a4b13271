#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "DisplaySignature.h"
#include "TextRenderer.h"
#include "fl/SVG.h"
#include "fl/Stage.h"

namespace fl {

// Draws a stage's display list with an SDL renderer, in painter's order.
// Expensive work is done once: a text field is rendered again only when its
// content changes, and an SVG picture is rasterized once per pixel size.
// Whether a frame needs drawing at all is the event loop's decision.
class StageRenderer {
 public:
  // Text is drawn in `fonts`.
  StageRenderer(SDL_Renderer* renderer, uint32_t background, TtfFonts& fonts);

  // Draws and presents the stage.
  void draw(const Stage& stage);
  // Rasterizes `picture` at width x height pixels into the cache now, so that
  // no frame that shows it at that size waits for it.
  void prepare(const std::shared_ptr<const SVG>& picture, int width, int height);
  // How many rasterized pictures the cache holds, one per picture and size.
  size_t cachedPictureCount() const { return pictures_.size(); }

 private:
  struct CachedText {
    std::weak_ptr<const DisplayObject> identity;
    uint64_t contentVersion;
    TextImage image;
  };
  struct CachedPicture {
    std::weak_ptr<const SVG> identity;
    TextureHandle texture;
  };
  using PictureKey = std::tuple<const SVG*, int, int>;

  void drawObject(const std::shared_ptr<DisplayObject>& object, double x, double y);
  void drawGraphics(const Graphics& graphics, double x, double y);
  void fillRect(const SDL_Rect& rect, uint32_t rgb, Uint8 alpha);
  void drawPicture(const std::shared_ptr<const SVG>& picture, const SDL_Rect& rect);
  void drawTextField(const std::shared_ptr<DisplayObject>& owner, const TextField& field, double x, double y);
  const TextImage& textImageOf(const std::shared_ptr<DisplayObject>& owner, const TextField& field);
  SDL_Texture& pictureTexture(const std::shared_ptr<const SVG>& picture, int width, int height);
  void forgetRemoved();

  SDL_Renderer* renderer_;
  uint32_t background_;
  TextRenderer text_;
  std::map<const TextField*, CachedText> texts_;
  std::map<PictureKey, CachedPicture> pictures_;
  const TextField* focus_ = nullptr;
};

}  // namespace fl
