// The platform start-up and shutdown: reboots the IOP with the replacement image, finds out what kind of
// disc is in the drive (which decides whether files come from the disc or the development host), starts
// the IOP module manager and the disc reader, and loads the serial I/O module the pads need.
#pragma once
#include "foundation/support/QOR_String.h"

// Called once, after the run-time start-up and the setting of the data root; a second call is fatal.
bool qorStartupPlatformEnvironment();
// Stops the IOP module manager; without a start-up, fatal.
void qorShutdownPlatformEnvironment();

bool qorIsPlatformEnvironmentStarted();
// The replacement IOP image's path under the data root `root`: on the disc with final media, otherwise on
// the development host.
qorString qorInternal_BuildIopImagePath(const qorString& root, bool finalMedia);
