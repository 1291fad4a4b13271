#pragma once

#include "Main.h"

// The task object as the application creates it: placed in `current`, then
// told that it is on the stage.
class DocumentClass : public Main {
 public:
  explicit DocumentClass(fl::DisplayObjectContainer& current);
};
