#pragma once

#include "fl/DisplayObject.h"

namespace fl {

// A raster picture; it draws nothing of its own here.
class Bitmap : public DisplayObject {};

}  // namespace fl
