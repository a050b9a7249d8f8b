// Puts the platform's IOP, event queue and disc drive back to their power-on state between tests.
#pragma once

void tsResetPlatform();
