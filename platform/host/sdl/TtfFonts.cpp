/*
 * Opens SDL_ttf fonts for text formats, keeps them open and measures text with them. fontOf finds
 * the format's font file through Font::resolve, rounds the size and passes file, size and boldness
 * to font. font keeps one open handle for each such triple in fonts_ and hands back the same
 * reference on later calls. width and lineHeight both go through fontOf, so the first measurement
 * in a format opens its font.
 */
#include "TtfFonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "fl/Error.h"
#include "fl/Font.h"

namespace fl {

namespace {

constexpr double kDefaultSize = 12;

// The bold face next to a regular one: "assets/arial.ttf" -> "assets/arialbd.ttf".
std::optional<std::string> boldFaceOf(const std::string& path) {
  const std::string extension = ".ttf";
  // Only a path that ends exactly in ".ttf" gets a bold sibling; compare returns nonzero on a
  // mismatch, so "a.TTF" has none.
  if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension))
    return std::nullopt;
  std::string bold = path.substr(0, path.size() - extension.size()) + "bd" + extension;
  std::error_code ignored;
  // A filesystem error counts as no bold face, so the regular face is emboldened instead.
  if (!std::filesystem::is_regular_file(bold, ignored)) return std::nullopt;
  return bold;
}

}  // namespace

TTF_Font& TtfFonts::fontOf(const TextFormat& format) {
  auto path = Font::resolve(format.font);
  if (!path)
    throw Error("text cannot be drawn: no font is registered and \"" + format.font.value_or("") +
                "\" is no font file under the asset root");
  // Sizes are rounded to whole points and never go below 1: 11.5 gives 12 and 0.3 gives 1.
  int size = std::max(1, static_cast<int>(std::lround(format.size.value_or(kDefaultSize))));
  return font(*path, size, format.bold.value_or(false));
}

double TtfFonts::width(const std::string& text, const TextFormat& format) { return textWidth(fontOf(format), text); }

double TtfFonts::lineHeight(const TextFormat& format) { return TTF_FontLineSkip(&fontOf(format)); }

// Bold text uses the bold face file when there is one, else SDL_ttf's
// emboldening of the regular face.
TTF_Font& TtfFonts::font(const std::string& path, int size, bool bold) {
  auto key = std::make_tuple(path, size, bold);
  if (auto found = fonts_.find(key); found != fonts_.end()) return *found->second;
  auto boldFace = bold ? boldFaceOf(path) : std::nullopt;
  const std::string& file = boldFace ? *boldFace : path;
  FontHandle opened(TTF_OpenFont(file.c_str(), size));
  if (!opened) throw Error("font file \"" + file + "\" cannot be opened: " + TTF_GetError());
  // The style is set only when no bold face file was found, so a bold face file is not emboldened
  // a second time.
  if (bold && !boldFace) TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
  // std::map nodes do not move, so the returned reference stays valid while its entry is in
  // fonts_.
  return *fonts_.emplace(key, std::move(opened)).first->second;
}

int textWidth(TTF_Font& font, const std::string& text) {
  int width = 0;
  int height = 0;
  // TTF_SizeUTF8 returns nonzero on failure; the height it also reports is dropped.
  if (TTF_SizeUTF8(&font, text.c_str(), &width, &height) != 0)
    throw Error("text " + quoteValue(text) + " could not be measured: " + TTF_GetError());
  return width;
}

}  // namespace fl
