#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fl/RenderContextAttributes.h"

namespace fl {

// What a window is made with. Its fields can be read and set by name; an
// unset field is one that exists without a value.
struct WindowAttributes {
  std::optional<bool> resizable;
  std::optional<bool> allowHighDPI;
  std::optional<int> width;
  std::optional<bool> fullscreen;
  std::optional<bool> maximized;
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> height;
  std::optional<std::string> element;
  std::optional<std::string> title;
  std::optional<bool> alwaysOnTop;
  std::optional<bool> borderless;
  std::optional<bool> minimized;
  std::optional<int> frameRate;
  std::optional<bool> hidden;
  nlohmann::json parameters;
  std::optional<RenderContextAttributes> context;

  bool hasField(const std::string& name) const;
  void setField(const std::string& name, const nlohmann::json& value);
};

}  // namespace fl
