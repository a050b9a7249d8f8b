/*
 * Holds the counter, which starts at zero, and returns it without advancing it.
 */
#include "graphics/device/GX_SimulationFrameCounter.h"

int g_gmHackSimulationFrameCounter = 0;

int gmHack_GetSimulationFrameCounter() {
  return g_gmHackSimulationFrameCounter;
}
