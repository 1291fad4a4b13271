#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "SdlResources.h"
#include "fl/TextField.h"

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

// Lays out and renders text fields: line feeds break lines, each line is
// aligned by the format of its first character, text starts inside a
// 2-pixel gutter. Fonts are opened once per file, size and boldness.
class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
  TextImage render(const TextField& field);

 private:
  struct Face;
  struct Run;
  struct Line;
  // Some of a run's text, and where it starts in the field.
  struct Part {
    std::string text;
    int left;
  };

  Face faceOf(const TextFormat& format);
  TTF_Font& font(const std::string& path, int size, bool bold);
  Line layOutLine(const TextField& field, size_t begin, size_t end);
  void renderLine(const Line& line, int left, int top, int fieldWidth, TextImage& image);
  std::optional<Part> visiblePart(const Run& run, int left, int fieldWidth) const;
  int caretOffset(const Line& line, size_t caret) const;
  int widthOf(TTF_Font& font, const std::string& text) const;
  // How many whole characters from the start of `text` fit in `width` pixels.
  int charactersWithin(TTF_Font& font, const std::string& text, int width) const;

  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, int, bool>, FontHandle> fonts_;
};

}  // namespace fl
