// The game's simulation frame counter as the drawing layer reads it: the shell advances it once per
// simulation frame; the drift shader moves its phase when it changes.
#pragma once

extern int g_gmHackSimulationFrameCounter;

int gmHack_GetSimulationFrameCounter();
