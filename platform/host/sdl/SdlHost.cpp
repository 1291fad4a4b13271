#include "host/sdl/SdlHost.h"
