/*
 * Keeps the trace mask, passes text to the platform's debug output and formats text into one
 * static buffer. A formatted result must be used or copied before the next formatting call.
 */
#include "foundation/support/QOR_DebugOutput.h"

#include "platform/ee/EE_Process.h"

#include <cstdio>

unsigned g_qorTraceMask = 0xFFFFFFFFu;

namespace {

char s_qorDebugFormatBuffer[qorInternal::kDebugFormatBufferSize];

}  // namespace

void qorSetTraceMask(unsigned mask) {
  g_qorTraceMask = mask;
}

unsigned qorGetTraceMask() {
  return g_qorTraceMask;
}

void qorPlatformOutputDebugString(const char* text) {
  platform::ee::DebugOutput(text);
}

namespace qorInternal {

char* FormatDebugString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* result = FormatDebugStringVarArg(format, args);
  va_end(args);
  return result;
}

// Uses up args, so a caller that needs the list again must make its own va_copy first.
char* FormatDebugStringVarArg(const char* format, va_list args) {
  std::vsnprintf(s_qorDebugFormatBuffer, sizeof s_qorDebugFormatBuffer, format, args);
  s_qorDebugFormatBuffer[sizeof s_qorDebugFormatBuffer - 1] = '\0';
  return s_qorDebugFormatBuffer;
}

}  // namespace qorInternal
