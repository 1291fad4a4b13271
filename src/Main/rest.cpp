// The rests between blocks: not built yet, so their steps do nothing.
#include "Main.h"

void Main::restFrame() {}
void Main::lastRestKey(int) {}
