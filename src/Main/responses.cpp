// The response step: not built yet, so key presses in trials are not recorded.
#include "Main.h"

void Main::responseStep(int) {}
