// Test-only: back to program start (no instance, no device, no hooks, library enabled).
#pragma once

// Deletes the device too, which the program never does.
void gmSoundSystem3_ResetForTesting();
