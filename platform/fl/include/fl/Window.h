#pragma once

#include <memory>

#include "fl/Stage.h"
#include "fl/WindowAttributes.h"

namespace fl {

// A window of the application and the stage it shows.
class Window {
 public:
  explicit Window(WindowAttributes attributes);
  const WindowAttributes& attributes() const { return attributes_; }
  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePointer() const { return stage_; }

 private:
  WindowAttributes attributes_;
  std::shared_ptr<Stage> stage_;
};

}  // namespace fl
