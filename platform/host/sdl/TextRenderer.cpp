#include "TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "fl/Error.h"
#include "fl/Utf8.h"

namespace fl {

namespace {

SDL_Color colorOf(const TextFormat& format) {
  uint32_t rgb = format.color.value_or(0);
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

int pixels(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

TextImage TextRenderer::render(const TextField& field) {
  TextImage image;
  TextLayout layout(field, fonts_);
  for (const auto& line : layout.lines()) renderLine(field, line, pixels(field.width()), image);
  if (field.type() != TextFieldType::INPUT) return image;
  size_t caret = field.caret();
  if (auto place = layout.caretAt(caret)) {
    image.caret = {pixels(place->x), pixels(place->top), 1, pixels(place->height)};
    image.caretColor = colorOf(field.formatAt(caret > 0 ? caret - 1 : caret));
  }
  return image;
}

// Renders the runs side by side, their baselines on the line's baseline.
// Only what lies within the field's width is rendered, so that no texture
// grows with the text.
void TextRenderer::renderLine(const TextField& field, const TextLayout::Line& line, int fieldWidth,
                              TextImage& image) {
  int ascent = 0;
  for (const auto& run : line.runs) ascent = std::max(ascent, TTF_FontAscent(&fonts_.fontOf(run.format)));
  for (const auto& run : line.runs) {
    int left = pixels(run.left);
    if (left >= fieldWidth) break;
    TTF_Font& font = fonts_.fontOf(run.format);
    auto part = visiblePart(field.text().substr(run.begin, run.end - run.begin), font, left, pixels(run.width),
                            fieldWidth);
    if (!part) continue;
    SurfaceHandle surface(TTF_RenderUTF8_Blended(&font, part->text.c_str(), colorOf(run.format)));
    if (!surface) throw Error("text " + quoteValue(part->text) + " could not be rendered: " + TTF_GetError());
    TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) throw Error(std::string("a text texture could not be made: ") + SDL_GetError());
    SDL_Rect place{part->left, pixels(line.top) + ascent - TTF_FontAscent(&font), surface->w, surface->h};
    image.runs.push_back({std::move(texture), place});
  }
}

// The characters of a run's `text`, `width` pixels wide, that reach into the
// field from 0 to `fieldWidth` when the run starts at `left`, and where they
// start; nothing when none does or the run draws nothing (zero-width
// characters).
std::optional<TextRenderer::Part> TextRenderer::visiblePart(const std::string& text, TTF_Font& font, int left,
                                                            int width, int fieldWidth) const {
  if (width == 0 || left >= fieldWidth || left + width <= 0) return std::nullopt;
  if (left >= 0 && left + width <= fieldWidth) return Part{text, left};
  size_t begin = 0;
  if (left < 0) {
    begin = lengthOfCharacters(text, charactersWithin(font, text, -left));
    left += textWidth(font, text.substr(0, begin));
  }
  std::string rest = text.substr(begin);
  // The characters that fit, and the one that the field's edge cuts.
  size_t end = lengthOfCharacters(rest, charactersWithin(font, rest, fieldWidth - left) + 1);
  return Part{rest.substr(0, end), left};
}

int TextRenderer::charactersWithin(TTF_Font& font, const std::string& text, int width) const {
  int extent = 0;
  int count = 0;
  if (TTF_MeasureUTF8(&font, text.c_str(), std::max(width, 0), &extent, &count) != 0)
    throw Error("text " + quoteValue(text) + " could not be measured: " + TTF_GetError());
  return count;
}

}  // namespace fl
