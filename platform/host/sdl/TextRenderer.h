#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SdlResources.h"
#include "TtfFonts.h"
#include "fl/TextField.h"
#include "fl/TextLayout.h"

namespace fl {

// A text field's text, rendered: one texture per run of equally formatted
// text, placed in field coordinates, and the caret's place and colour.
struct TextImage {
  struct Run {
    TextureHandle texture;
    SDL_Rect place;
  };
  std::vector<Run> runs;
  SDL_Rect caret{};
  SDL_Color caretColor{};
};

// Renders text fields where their TextLayout places the text, in the fonts
// that measured it; the runs of a line stand on one baseline.
class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, TtfFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
  TextImage render(const TextField& field);

 private:
  // Some of a run's text, and where it starts in the field.
  struct Part {
    std::string text;
    int left;
  };

  void renderLine(const TextField& field, const TextLayout::Line& line, int fieldWidth, TextImage& image);
  std::optional<Part> visiblePart(const std::string& text, TTF_Font& font, int left, int width, int fieldWidth) const;
  // How many whole characters from the start of `text` fit in `width` pixels.
  int charactersWithin(TTF_Font& font, const std::string& text, int width) const;

  SDL_Renderer* renderer_;
  TtfFonts& fonts_;
};

}  // namespace fl
