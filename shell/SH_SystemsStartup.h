// The program's first, platform-level start-up, before the game shell exists: the settings other parts read,
// the run-time start-up, the render device's interrupts with the boot loading screen, the data root, the
// platform start-up and the main archive; and the hooks around the platform start-up and shutdown.
#pragma once
#include "foundation/support/QOR_String.h"

class pkZipArchive;

// The main archive "gmd.zip": the program's lookup archive for every file not found loose. Created by
// SystemsStartup, deleted by main at the end.
extern pkZipArchive* uberZip;

void SystemsStartup();

// The program's short name and version from a source-version text: "Morphons v<n>" for the number after
// "$Revision: "; empty when the text has none.
qorString shFormatShortNameAndVersion(const char* sourceVersion);

// Around the platform start-up and shutdown; only the first does anything (32-bit vertex colours).
void shPlatformPreStartup();
void shPlatformPostStartup();
void shPlatformPreShutdown();
void shPlatformPostShutdown();
