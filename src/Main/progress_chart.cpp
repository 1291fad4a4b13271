// The progress chart and the closing screen: not built yet, so their steps do nothing.
#include "Main.h"

void Main::progressChartFrame() {}
void Main::closingFrame() {}
void Main::progressChartKey(int) {}
