#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace fl {

// The render context that a window asks for. Its fields can be read and set
// by name; an unset field is one that exists without a value.
struct RenderContextAttributes {
  std::optional<bool> stencil;
  std::optional<bool> depth;
  std::optional<int> colorDepth;
  std::optional<int> background;
  std::optional<bool> vsync;
  std::optional<int> antialiasing;
  std::optional<std::string> type;
  std::optional<bool> hardware;

  bool hasField(const std::string& name) const;
  // Throws when `value` does not suit the field.
  void setField(const std::string& name, const nlohmann::json& value);
};

}  // namespace fl
