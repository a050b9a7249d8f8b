// The fatal-error screen, installed as the fatal report's display callback when the graphics library is
// linked in. It draws nothing until the console device can draw it.
#pragma once

void gxInternal_RenderFatalErrorScreen(const char* message);
