// The one way to stop on an unrecoverable error and the message-dialog report that goes with it. Callers
// include this header for the whole family: dialog stream and options, debug output and stack traces.
#pragma once
#include "foundation/support/QOR_DebugEventContext.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_MessageDialogManager.h"
#include "foundation/support/QOR_MessageDialogStream.h"
#include "foundation/support/QOR_MessageDialogType.h"
#include "foundation/support/QOR_StackTrace.h"

// Stops the program: the report "Generic fatal error" from QOR_PlatformSupport line 639, exit status 1.
[[noreturn]] void qorFatalErrorMinimal();

// Stops on bad data the program cannot go on without: first one debug line that names the file, the offset
// and the check that failed ("Bad data in FILE at offset N: CHECK"; "<memory>" for data without a file name),
// then qorFatalErrorMinimal.
[[noreturn]] void qorFatalBadData(const char* file, long offset, const char* check);

// The standard library's error report (a failed container or string operation): all trace channels on,
// then qorFatalErrorMinimal.
[[noreturn]] void qorInternal_StandardLibraryError();

// The report path for the current dialog type and context; returns only when g_qorExitOnFatalError is clear.
void qorFatalError(const char* text);

// Builds the report in the shared 4,096-byte report buffer and returns it (longer reports are cut).
char* qorFatalError_CreateMessage(qorMessageDialogType type, const char* text, const char* function, const char* file,
                                  int line);
// Writes the report framed by rulers to the debug output.
void qorFatalError_DisplayMessage(const char* report);
// Warns when a fatal error is already being handled; marks one as being handled.
void qorFatalError_CheckForNestedErrors();
void qorFatalError_DisplayStackDump();

// The display callback shows the report (the render device's fatal-error screen); one slot, the last call
// wins. It is called only while g_qorDisplayFatalError is set.
using qorDisplayFatalErrorCallback = void (*)(const char* report);
void qorDisplayFatalErrorSetCallback(qorDisplayFatalErrorCallback callback);

// The shut-down callback runs first on the report path, so that nothing that draws on its own (the render
// device's VU1 programs) keeps going from data the failure may have left stale. One slot, registered at start-up.
using qorFatalErrorShutDownCallback = void (*)();
void qorFatalErrorSetShutDownCallback(qorFatalErrorShutDownCallback callback);

// Switches of the report path: the display switch starts clear, the exit switch starts set.
extern bool g_qorDisplayFatalError;
extern bool g_qorExitOnFatalError;

// Writes "Time: hh:mm:ss   Date: dd.mm.yyyy" from the disc drive's clock into `buffer` (100 bytes).
void qorInternal_GetTimeStamp(char* buffer);
[[noreturn]] void qorInternal_ExitApplication();

// Program short name and version shown in reports (at most 31 characters are kept; the shell writes it).
extern char g_qorProgramShortNameAndVersion[32];
void qorSetProgramShortNameAndVersion(const char* text);
// Memory configuration text shown in reports (the run-time start-up writes it; at most 31 characters).
void qorSetMemoryConfiguration(const char* text);
