// The get-ready countdown and the rapid-response loop: not built yet, so their steps do nothing.
#include "Main.h"

void Main::countdownStep() {}
void Main::rapidResponseStep() {}
void Main::penaltyStep() {}
