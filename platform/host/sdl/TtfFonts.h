#pragma once

#include <map>
#include <string>
#include <tuple>

#include "SdlResources.h"
#include "fl/TextMeasure.h"

namespace fl {

// The SDL_ttf fonts of text formats, opened once per file, size and
// boldness: the file that fl::Font resolves the format's font name to, its
// size (12 where the format sets none), and for bold text the bold face
// beside the regular one where there is one. Text is measured in them as it
// is drawn. SDL_ttf must be running while fonts are open.
class TtfFonts : public TextMeasure {
 public:
  TTF_Font& fontOf(const TextFormat& format);
  double width(const std::string& text, const TextFormat& format) override;
  double lineHeight(const TextFormat& format) override;

 private:
  TTF_Font& font(const std::string& path, int size, bool bold);

  std::map<std::tuple<std::string, int, bool>, FontHandle> fonts_;
};

// The width of `text` in `font`, in pixels.
int textWidth(TTF_Font& font, const std::string& text);

}  // namespace fl
