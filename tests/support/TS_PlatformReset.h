// Puts the platform models back to their power-on state between tests: the event queue and its clock, the IOP,
// the disc drive. tsResetProcessState (TS_ProcessState.h) resets them with the rest of the process-wide state.
// Puts the platform's IOP, event queue, interrupts, disc drive and graphics hardware (DMA, VIF1, vector
// units, display clock) back to their power-on state between tests.
#pragma once

void tsResetPlatform();
