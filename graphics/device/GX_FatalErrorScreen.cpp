#include "graphics/device/GX_FatalErrorScreen.h"

void gxInternal_RenderFatalErrorScreen(const char*) {}
