// Test entry points of the fatal-error screen: where the wait reads the controller from.
#pragma once

// The pressed buttons (pad bits, Start 0x0800) or -1 when no input is left; null goes back to controller
// port 0.
using gxPS2_FatalScreenButtonReader = int (*)();
void gxPS2Internal_SetFatalScreenButtonReader(gxPS2_FatalScreenButtonReader reader);
