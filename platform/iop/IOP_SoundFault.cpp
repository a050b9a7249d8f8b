/*
 * Formats a message into a 512-byte stack buffer and prints it under the driver's prefix; a fault
 * then passes the same text to the one registered reporter and throws, so control does not return
 * to the line that raised it.
 */
#include "platform/iop/IOP_SoundFault.h"

#include "platform/ee/EE_Process.h"

#include <cstdarg>
#include <cstdio>

namespace platform::iop::sound {
namespace {

FaultReporter g_reporter = nullptr;

// "warblix3: <message>" on the debug output; the message is left in `message`.
void Line(char (&message)[512], const char* format, va_list args) {
  // Longer text is cut to 511 characters plus the terminator, so the reporter still receives a
  // terminated string.
  std::vsnprintf(message, sizeof message, format, args);
  platform::ee::DebugOutput("warblix3: ");
  platform::ee::DebugOutput(message);
  platform::ee::DebugOutput("\n");
}

}  // namespace

void SetFaultReporter(FaultReporter reporter) {
  g_reporter = reporter;
}

void Fault(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  Line(message, format, args);
  va_end(args);
  if (g_reporter) g_reporter(message);
  throw SoundFault{};
}

void DebugLine(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  Line(message, format, args);
  va_end(args);
}

}  // namespace platform::iop::sound
