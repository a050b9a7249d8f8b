// Puts the platform's IOP, event queue, interrupts, disc drive and graphics hardware (DMA, VIF1, vector
// units, display clock) back to their power-on state between tests.
#pragma once

void tsResetPlatform();
