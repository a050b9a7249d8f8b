// The one way to stop on an unrecoverable error, the message-dialog report that goes with it, the shared
// debug-format buffer, the trace mask and the stack walker.
#pragma once
#include <cstdarg>

enum qorMessageDialogType {
  qorMessageDialogType_Message = 0,
  qorMessageDialogType_Warning = 1,
  qorMessageDialogType_Error = 2,
  qorMessageDialogType_FatalError = 3,
};

// Where a report comes from. `unused` is kept for layout; no report reads it.
struct qorDebugEventContext {
  const char* unused;
  const char* function;
  const char* file;
  int line;
};

// Stops the program: "Generic fatal error" from QOR_PlatformSupport line 639, exit status 1.
[[noreturn]] void qorFatalErrorMinimal();

// The report path; returns only when the exit-on-fatal-error switch is clear.
void qorFatalError(const char* text);

char* qorFatalError_CreateMessage(qorMessageDialogType type, const char* text, const char* function, const char* file,
                                  int line);
void qorFatalError_DisplayMessage(const char* report);
void qorFatalError_CheckForNestedErrors();
void qorFatalError_DisplayStackDump();

using qorDisplayFatalErrorCallback = void (*)(const char* report);
void qorDisplayFatalErrorSetCallback(qorDisplayFatalErrorCallback callback);

void qorSetTraceMask(unsigned mask);
unsigned qorGetTraceMask();

void qorPlatformOutputDebugString(const char* text);
void qorInternal_GetTimeStamp(char* buffer);
[[noreturn]] void qorInternal_ExitApplication();
void qorTraceStackDump();

// Program short name and version shown in reports (at most 31 characters; the shell writes it).
void qorSetProgramShortNameAndVersion(const char* text);
// Memory configuration text shown in reports (the run-time start-up writes it).
void qorSetMemoryConfiguration(const char* text);

class qorMessageDialogManager {
public:
  static void SetMessageOptions(qorMessageDialogType type, unsigned options);
  static unsigned GetMessageOptions(qorMessageDialogType type);
};

namespace qorInternal {

char* FormatDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* FormatDebugStringVarArg(const char* format, va_list args);

class MessageDialogStream {
public:
  MessageDialogStream& operator<<(qorMessageDialogType type);
  MessageDialogStream& operator<<(const qorDebugEventContext& context);
  MessageDialogStream& operator<<(const char* text);
  static MessageDialogStream s_instance;
};

}  // namespace qorInternal

// Walks the console's stack frames by reading its code (see the implementation for the rules).
class qorStackTrace_PS2 {
public:
  static void GetStackTrace(unsigned* out, int maxCount, unsigned* codeAddress, unsigned* stackPointer);
};
