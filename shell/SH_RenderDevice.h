// The shell's render device: created through the device manager, started, and run frame after frame.
#pragma once

// Starts the console device and runs its frames until the host ends the program (the window closes, or
// "--frames N" has shown its N frames). Returns at once without a frame limit where no window can open
// (headless, or no display), since nothing would end the run.
void shRunRenderDevice();
