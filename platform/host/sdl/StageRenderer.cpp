#include "StageRenderer.h"

#include <algorithm>
#include <cmath>

#include "fl/Error.h"
#include "fl/Shape.h"
#include "fl/Sprite.h"
#include "fl/TextField.h"

namespace fl {

namespace {

// The pixels a rectangle covers; edges are rounded so that rectangles that
// touch in stage coordinates touch on screen.
SDL_Rect pixelRect(double x, double y, double width, double height) {
  int left = static_cast<int>(std::lround(x));
  int top = static_cast<int>(std::lround(y));
  return {left, top, static_cast<int>(std::lround(x + width)) - left, static_cast<int>(std::lround(y + height)) - top};
}

// cairo gives premultiplied alpha; SDL's blending takes straight alpha.
void unpremultiply(std::vector<uint32_t>& pixels) {
  for (auto& pixel : pixels) {
    uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 255) continue;
    auto channel = [&](int shift) { return ((((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha) << shift; };
    pixel = (alpha << 24) | channel(16) | channel(8) | channel(0);
  }
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, uint32_t background, TtfFonts& fonts)
    : renderer_(renderer), background_(background), text_(renderer, fonts) {}

void StageRenderer::draw(const Stage& stage) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, background_ >> 16 & 0xFF, background_ >> 8 & 0xFF, background_ & 0xFF, 255);
  SDL_RenderClear(renderer_);
  focus_ = stage.focus();
  for (const auto& child : stage.children()) drawObject(child, stage.x(), stage.y());
  SDL_RenderPresent(renderer_);
  forgetRemoved();
}

// A sprite's own drawing lies under its children.
void StageRenderer::drawObject(const std::shared_ptr<DisplayObject>& object, double x, double y) {
  x += object->x();
  y += object->y();
  if (auto* shape = dynamic_cast<const Shape*>(object.get())) drawGraphics(shape->graphics(), x, y);
  if (auto* sprite = dynamic_cast<const Sprite*>(object.get())) drawGraphics(sprite->graphics(), x, y);
  if (auto* field = dynamic_cast<const TextField*>(object.get())) drawTextField(object, *field, x, y);
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(object.get()))
    for (const auto& child : container->children()) drawObject(child, x, y);
}

void StageRenderer::drawGraphics(const Graphics& graphics, double x, double y) {
  for (const auto& command : graphics.commands()) {
    SDL_Rect rect = pixelRect(x + command.rect.x, y + command.rect.y, command.rect.width, command.rect.height);
    if (command.kind == Graphics::Command::Kind::Picture)
      drawPicture(command.picture, rect);
    else if (command.alpha > 0)
      fillRect(rect, command.color, static_cast<Uint8>(std::lround(command.alpha * 255)));
  }
}

void StageRenderer::fillRect(const SDL_Rect& rect, uint32_t rgb, Uint8 alpha) {
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, alpha);
  SDL_RenderFillRect(renderer_, &rect);
}

// A size beyond any screen (a display size mistyped as a fraction of a
// centimetre gives millions of pixels) is left to the frame that would show
// it, so that start-up, and with it the configuration screen that can
// correct the size, never fails on it.
void StageRenderer::prepare(const std::shared_ptr<const SVG>& picture, int width, int height) {
  constexpr int kLargestSide = 4096;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  int largest = kLargestSide;
  if (info.max_texture_width > 0) largest = std::min({largest, info.max_texture_width, info.max_texture_height});
  if (!picture || width <= 0 || height <= 0 || width > largest || height > largest) return;
  // Copied once as well: renderers finish a texture's set-up at its first
  // use. The next frame clears what this copy leaves in the back buffer.
  SDL_Rect place{0, 0, width, height};
  SDL_RenderCopy(renderer_, &pictureTexture(picture, width, height), nullptr, &place);
}

void StageRenderer::drawPicture(const std::shared_ptr<const SVG>& picture, const SDL_Rect& rect) {
  if (!picture || rect.w <= 0 || rect.h <= 0) return;
  SDL_RenderCopy(renderer_, &pictureTexture(picture, rect.w, rect.h), nullptr, &rect);
}

// Background, then the text clipped to the field, the caret where the field
// has the focus, and the border over the field's edge.
void StageRenderer::drawTextField(const std::shared_ptr<DisplayObject>& owner, const TextField& field, double x,
                                  double y) {
  SDL_Rect box = pixelRect(x, y, field.width(), field.height());
  if (box.w <= 0 || box.h <= 0) return;
  if (field.background()) fillRect(box, field.backgroundColor(), 255);
  const TextImage& image = textImageOf(owner, field);
  SDL_RenderSetClipRect(renderer_, &box);
  for (const auto& run : image.runs) {
    SDL_Rect place{box.x + run.place.x, box.y + run.place.y, run.place.w, run.place.h};
    SDL_RenderCopy(renderer_, run.texture.get(), nullptr, &place);
  }
  if (focus_ == &field && field.type() == TextFieldType::INPUT) {
    SDL_Rect caret{box.x + image.caret.x, box.y + image.caret.y, image.caret.w, image.caret.h};
    const SDL_Color& color = image.caretColor;
    fillRect(caret, uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b, 255);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (field.border()) {
    uint32_t rgb = field.borderColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
    SDL_RenderDrawRect(renderer_, &box);
  }
}

const TextImage& StageRenderer::textImageOf(const std::shared_ptr<DisplayObject>& owner, const TextField& field) {
  auto found = texts_.find(&field);
  if (found != texts_.end() && sameOwner(found->second.identity, owner) &&
      found->second.contentVersion == field.contentVersion())
    return found->second.image;
  CachedText cached{owner, field.contentVersion(), text_.render(field)};
  return texts_.insert_or_assign(&field, std::move(cached)).first->second.image;
}

SDL_Texture& StageRenderer::pictureTexture(const std::shared_ptr<const SVG>& picture, int width, int height) {
  PictureKey key{picture.get(), width, height};
  auto found = pictures_.find(key);
  if (found != pictures_.end() && sameOwner(found->second.identity, picture)) return *found->second.texture;
  std::vector<uint32_t> pixels = picture->rasterize(width, height);
  unpremultiply(pixels);
  TextureHandle texture(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4) != 0)
    throw Error("picture \"" + picture->name() + "\" could not be made a texture: " + SDL_GetError());
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  CachedPicture cached{picture, std::move(texture)};
  return *pictures_.insert_or_assign(key, std::move(cached)).first->second.texture;
}

// Drops what was rendered for objects and pictures that no longer exist.
void StageRenderer::forgetRemoved() {
  std::erase_if(texts_, [](const auto& entry) { return entry.second.identity.expired(); });
  std::erase_if(pictures_, [](const auto& entry) { return entry.second.identity.expired(); });
}

}  // namespace fl
