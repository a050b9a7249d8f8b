#include "platform/iop/IOP_SoundFault.h"

#include "platform/ee/EE_Process.h"

#include <cstdarg>
#include <cstdio>

namespace platform::iop::sound {
namespace {

FaultReporter g_reporter = nullptr;

void Line(const char* text) {
  platform::ee::DebugOutput("warblix3: ");
  platform::ee::DebugOutput(text);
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
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Line(message);
  if (g_reporter) g_reporter(message);
  throw SoundFault{};
}

void DebugLine(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Line(message);
}

}  // namespace platform::iop::sound
