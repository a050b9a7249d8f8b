// The process-wide state that tests change and must put back, listed in one place, and the one call that puts
// it all back. A test that changes any of it calls tsResetProcessState in its set-up (or tear-down):
//  - the platform models: the event queue and its clock, the IOP (loader, SIF commands, SIF DMA), the disc
//    drive (image, disc type override, readiness, media mode)                      (tsResetPlatform alone)
//  - g_qorUseFinalMedia, whether files come from the disc or the host: back to true, as the program starts
//  - pkDirectory: the data root and the stack of current folders, as a new instance
//  - the random input's generator (gmInputRandom), back to its start state 0
// Not reset here: the engine heap starts once per process and never stops, so tests that start it run in a
// child process (testsupport::RunInChildProcess) or a death test.
#pragma once

void tsResetProcessState();
