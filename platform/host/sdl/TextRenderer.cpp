#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "fl/Error.h"
#include "fl/Font.h"
#include "fl/Utf8.h"

namespace fl {

namespace {

constexpr int kGutter = 2;
constexpr double kDefaultSize = 12;

SDL_Color colorOf(uint32_t rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

// The bold face next to a regular one: "assets/arial.ttf" -> "assets/arialbd.ttf".
std::optional<std::string> boldFaceOf(const std::string& path) {
  const std::string extension = ".ttf";
  if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension))
    return std::nullopt;
  std::string bold = path.substr(0, path.size() - extension.size()) + "bd" + extension;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(bold, ignored)) return std::nullopt;
  return bold;
}

// The end of the line that starts at `begin`, and the start of the next one.
// The text ends at `textEnd`.
std::pair<size_t, size_t> lineEnd(const std::string& text, size_t begin, size_t textEnd) {
  size_t end = text.find_first_of("\r\n", begin);
  if (end >= textEnd) return {textEnd, std::string::npos};
  bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
  return {end, end + (crlf ? 2 : 1)};
}

// The byte offset of character `count` of the UTF-8 `text` from `begin`.
size_t afterCharacters(const std::string& text, size_t begin, int count) {
  size_t at = begin;
  for (; at < text.size() && count > 0; --count)
    do ++at;
    while (at < text.size() && isContinuationByte(text[at]));
  return at;
}

}  // namespace

// A format with every attribute resolved to what is drawn.
struct TextRenderer::Face {
  TTF_Font* font;
  SDL_Color color;
  TextFormatAlign align;
};

struct TextRenderer::Run {
  std::string text;
  size_t begin;
  Face face;
  int width;
};

struct TextRenderer::Line {
  std::vector<Run> runs;
  TextFormatAlign align;
  int width = 0;
  int ascent = 0;
  int height = 0;
};

// The text is shown up to a NUL character, which ends it.
TextImage TextRenderer::render(const TextField& field) {
  TextImage image;
  const std::string& text = field.text();
  size_t textEnd = std::min(text.find('\0'), text.size());
  int fieldWidth = static_cast<int>(std::lround(field.width()));
  int fieldHeight = static_cast<int>(std::lround(field.height()));
  int top = kGutter;
  for (size_t begin = 0; begin != std::string::npos && top < fieldHeight;) {
    auto [end, next] = lineEnd(text, begin, textEnd);
    Line line = layOutLine(field, begin, end);
    int left = line.align == TextFormatAlign::LEFT     ? kGutter
               : line.align == TextFormatAlign::CENTER ? kGutter + (fieldWidth - 2 * kGutter - line.width) / 2
                                                       : fieldWidth - kGutter - line.width;
    renderLine(line, left, top, fieldWidth, image);
    size_t caret = field.caret();
    if (field.type() == TextFieldType::INPUT && caret >= begin && caret <= end) {
      image.caret = {left + caretOffset(line, caret), top, 1, line.height};
      image.caretColor = faceOf(field.formatAt(caret > 0 ? caret - 1 : caret)).color;
    }
    top += line.height;
    begin = next;
  }
  return image;
}

// Splits a line into runs of equal format and measures them.
TextRenderer::Line TextRenderer::layOutLine(const TextField& field, size_t begin, size_t end) {
  Line line{{}, faceOf(begin < end ? field.formatAt(begin) : field.defaultTextFormat()).align};
  const std::string& text = field.text();
  for (size_t runBegin = begin; runBegin < end;) {
    TextFormat format = field.formatAt(runBegin);
    size_t runEnd = runBegin + 1;
    while (runEnd < end && field.formatAt(runEnd) == format) ++runEnd;
    Face face = faceOf(format);
    std::string runText = text.substr(runBegin, runEnd - runBegin);
    int width = widthOf(*face.font, runText);
    line.runs.push_back({std::move(runText), runBegin, face, width});
    line.width += width;
    runBegin = runEnd;
  }
  TTF_Font* emptyLineFont = line.runs.empty() ? faceOf(field.defaultTextFormat()).font : nullptr;
  auto measure = [&line](TTF_Font* font) {
    line.ascent = std::max(line.ascent, TTF_FontAscent(font));
    line.height = std::max(line.height, TTF_FontLineSkip(font));
  };
  if (emptyLineFont) measure(emptyLineFont);
  for (const auto& run : line.runs) measure(run.face.font);
  return line;
}

// Renders the runs side by side, their baselines on the line's baseline.
// Only what lies within the field's width is rendered, so that no texture
// grows with the text.
void TextRenderer::renderLine(const Line& line, int left, int top, int fieldWidth, TextImage& image) {
  for (const auto& run : line.runs) {
    if (left >= fieldWidth) break;
    if (auto part = visiblePart(run, left, fieldWidth)) {
      SurfaceHandle surface(TTF_RenderUTF8_Blended(run.face.font, part->text.c_str(), run.face.color));
      if (!surface) throw Error("text " + quoteValue(part->text) + " could not be rendered: " + TTF_GetError());
      TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      if (!texture) throw Error(std::string("a text texture could not be made: ") + SDL_GetError());
      SDL_Rect place{part->left, top + line.ascent - TTF_FontAscent(run.face.font), surface->w, surface->h};
      image.runs.push_back({std::move(texture), place});
    }
    left += run.width;
  }
}

// The characters of `run` that reach into the field from 0 to `fieldWidth`
// when the run starts at `left`, and where they start; nothing when none
// does or the run draws nothing (zero-width characters).
std::optional<TextRenderer::Part> TextRenderer::visiblePart(const Run& run, int left, int fieldWidth) const {
  if (run.width == 0 || left >= fieldWidth || left + run.width <= 0) return std::nullopt;
  if (left >= 0 && left + run.width <= fieldWidth) return Part{run.text, left};
  TTF_Font& font = *run.face.font;
  size_t begin = 0;
  if (left < 0) {
    begin = afterCharacters(run.text, 0, charactersWithin(font, run.text, -left));
    left += widthOf(font, run.text.substr(0, begin));
  }
  std::string rest = run.text.substr(begin);
  // The characters that fit, and the one that the field's edge cuts.
  size_t end = afterCharacters(rest, 0, charactersWithin(font, rest, fieldWidth - left) + 1);
  return Part{rest.substr(0, end), left};
}

// How far into the line the caret at byte offset `caret` stands.
int TextRenderer::caretOffset(const Line& line, size_t caret) const {
  int offset = 0;
  for (const auto& run : line.runs) {
    if (caret >= run.begin + run.text.size()) {
      offset += run.width;
    } else {
      if (caret > run.begin) offset += widthOf(*run.face.font, run.text.substr(0, caret - run.begin));
      break;
    }
  }
  return offset;
}

TextRenderer::Face TextRenderer::faceOf(const TextFormat& format) {
  auto path = Font::resolve(format.font);
  if (!path)
    throw Error("text cannot be drawn: no font is registered and \"" + format.font.value_or("") +
                "\" is no font file under the asset root");
  int size = std::max(1, static_cast<int>(std::lround(format.size.value_or(kDefaultSize))));
  return {&font(*path, size, format.bold.value_or(false)), colorOf(format.color.value_or(0)),
          format.align.value_or(TextFormatAlign::LEFT)};
}

// Bold text uses the bold face file when there is one, else SDL_ttf's
// emboldening of the regular face.
TTF_Font& TextRenderer::font(const std::string& path, int size, bool bold) {
  auto key = std::make_tuple(path, size, bold);
  if (auto found = fonts_.find(key); found != fonts_.end()) return *found->second;
  auto boldFace = bold ? boldFaceOf(path) : std::nullopt;
  const std::string& file = boldFace ? *boldFace : path;
  FontHandle opened(TTF_OpenFont(file.c_str(), size));
  if (!opened) throw Error("font file \"" + file + "\" cannot be opened: " + TTF_GetError());
  if (bold && !boldFace) TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
  return *fonts_.emplace(key, std::move(opened)).first->second;
}

int TextRenderer::widthOf(TTF_Font& font, const std::string& text) const {
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(&font, text.c_str(), &width, &height) != 0)
    throw Error("text " + quoteValue(text) + " could not be measured: " + TTF_GetError());
  return width;
}

int TextRenderer::charactersWithin(TTF_Font& font, const std::string& text, int width) const {
  int extent = 0;
  int count = 0;
  if (TTF_MeasureUTF8(&font, text.c_str(), std::max(width, 0), &extent, &count) != 0)
    throw Error("text " + quoteValue(text) + " could not be measured: " + TTF_GetError());
  return count;
}

}  // namespace fl
