// The run-time environment of the support library: the program's arguments and file name, the performance
// mode, the final-media switch, the display border colour and the host-device prefix, and the start-up
// that readies memory before the static initialisers run (and the shutdown that mirrors it).
#pragma once
#include "foundation/support/QOR_String.h"

// 0 while a level runs; 1 in the hub, between levels and after a fatal error or running out of memory.
using qorPerformanceMode = int;

extern const char* g_qorProgramFullFilename;
// The part of the full file name after its last backslash.
extern const char* g_qorProgramFilename;
extern int g_qorProgramArgumentArgC;
extern char** g_qorProgramArgumentArgV;
// True: the program's files come from the disc ("cdrom0:"); false: from the development host ("host0:").
extern bool g_qorUseFinalMedia;
// Set by the shell before start-up; nothing in this program reads it.
extern bool g_qorUseExceptionSupportIfLinked;
// The development host's device prefix, "host0:".
extern const qorString g_Host0;
// Set once the scratchpad's initial image has been copied in.
extern bool g_qorScratchPatcherWasntHere;

// Records the arguments when there is exactly one (the program's own name, which becomes the full file
// name); otherwise records none and keeps the full file name.
void qorSetProgramArguments(int argc, char** argv);

// Readies memory and runs the static initialisers; a second call while started does nothing.
bool qorStartupRunTimeEnvironment();
// Runs the static destructors and stops the memory manager; stopping what never started is fatal.
void qorShutdownRunTimeEnvironment();
void qorStartupRunTimeEnvironment_Generic();

qorPerformanceMode qorPerformanceManagerGetMode();
void qorPerformanceManagerSetMode(qorPerformanceMode mode);

// Sets the display's background colour (black, whatever is asked).
void qorInternal_SetBorderColor(int colour);
