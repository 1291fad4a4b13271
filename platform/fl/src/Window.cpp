/*
 * Builds a window's stage from its attributes: 800 by 480 and windowed unless they say otherwise.
 */
#include "fl/Window.h"

namespace fl {

Window::Window(WindowAttributes attributes)
    : attributes_(std::move(attributes)),
      stage_(std::make_shared<Stage>(attributes_.width.value_or(800), attributes_.height.value_or(480))) {
  stage_->setFullScreen(attributes_.fullscreen.value_or(false));
}

}  // namespace fl
