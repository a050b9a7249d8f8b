// The boot loading screen: from the start of loading until the render device takes the screen over, the VU1
// module plays the boot program once per display field from the VSync interrupt.
#pragma once

// Clears GS memory, installs the device's interrupt handlers and starts the module with the linked program.
void shBeginBootScreen();
// Fades the screen out over 32 fields, restores VU1 and removes the handlers so the device can install its own.
// Does nothing when the screen is not running.
void shEndBootScreen();
