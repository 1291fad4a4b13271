#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fl {

enum class TextFormatAlign { LEFT, CENTER, RIGHT };

// Character and paragraph attributes; an attribute that is not set leaves the
// one underneath (or the default) in force.
struct TextFormat {
  TextFormat() = default;
  explicit TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                      std::optional<uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt)
      : font(std::move(font)), size(size), color(color), bold(bold) {}

  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<uint32_t> color;
  std::optional<bool> bold;
  std::optional<TextFormatAlign> align;

  // This format with every attribute that `over` sets taken from `over`.
  TextFormat overlaid(const TextFormat& over) const;
  bool operator==(const TextFormat&) const = default;
};

}  // namespace fl
