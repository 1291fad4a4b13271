#pragma once

#include "fl/Sprite.h"

namespace fl {

// A sprite; the program uses it only as a container.
class MovieClip : public Sprite {};

}  // namespace fl
