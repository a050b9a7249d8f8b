// Stops whatever runs on VU1 on its own (the boot loading screen's module and its VSync handler), so that
// nothing keeps drawing from stale data once the program has failed. Safe at any time.
#pragma once

void VU1EmergencyShutDown();
