#pragma once

namespace fl {

// The mouse pointer over the window.
class Mouse {
 public:
  static void show();
  static void hide();
};

}  // namespace fl
