// The power screen and the volume test: not built yet, so their steps do nothing.
#include "Main.h"

void Main::volumeTestFrame() {}
void Main::powerScreenFrame() {}
void Main::volumeTestKey(int) {}
void Main::powerScreenKey(int) {}
