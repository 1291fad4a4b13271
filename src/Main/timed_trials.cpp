// The timed-response loop: not built yet, so its steps do nothing.
#include "Main.h"

void Main::trialStartStep() {}
void Main::trialStep() {}
