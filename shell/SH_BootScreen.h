// The boot loading screen: from the start of loading until the systems object creates the render device,
// the VU1 module plays the program's own loading-screen program once per display refresh from the VSync
// interrupt.
#pragma once

// Clears video memory, installs the device's interrupt handlers, starts the module with the linked program
// and takes the VSync user handler (SystemsStartup, steps 4 to 6).
void InitialLoadingScreen_Startup();
// The VSync user handler while the screen shows: one frame of the program.
void InitialLoadingScreen_Interrupt();
// When the screen runs: asks it to finish, gives it 32 more of its frames, puts the earlier VSync handler back
// between two refreshes and stops the module, restoring VU1. In every case the interrupt handlers go, so that
// the render device can install its own.
void InitialLoadingScreen_Shutdown();
