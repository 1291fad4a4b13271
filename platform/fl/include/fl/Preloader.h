#pragma once

#include "fl/Signal.h"

namespace fl {

// The display side of preloading: shows progress and, once started, tells
// that the application may begin.
class Preloader {
 public:
  Signal<> onComplete;

  // Shows how far loading has come; loading takes milliseconds, so there is
  // nothing to show.
  void update(int loaded, int total);
  void start();
};

}  // namespace fl
