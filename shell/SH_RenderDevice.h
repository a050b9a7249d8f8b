// The shell's render device: created through the device manager, started, and run frame after frame.
#pragma once

// Starts the console device and runs its frames until the host ends the program (the window closes, or
// "--frames N" has shown its N frames). Returns at once in a headless run without a frame limit, which
// nothing would end.
void shRunRenderDevice();
