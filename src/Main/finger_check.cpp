// The finger check and the phase instructions: not built yet, so their steps do nothing.
#include "Main.h"

void Main::fingerCheckFrame() {}
void Main::phaseScreenFrame() {}
void Main::fingerCheckKey(int) {}
void Main::phaseScreenKey(int) {}
