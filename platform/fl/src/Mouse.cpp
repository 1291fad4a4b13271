/*
 * Shows or hides the pointer through the current host, which must be set.
 */
#include "fl/Mouse.h"

#include "fl/Host.h"

namespace fl {

void Mouse::show() { Host::current().setMouseVisible(true); }

void Mouse::hide() { Host::current().setMouseVisible(false); }

}  // namespace fl
