/*
 * start completes at once, and progress updates are ignored.
 */
#include "fl/Preloader.h"

namespace fl {

void Preloader::update(int, int) {}

void Preloader::start() { onComplete.dispatch(); }

}  // namespace fl
