// The debug output channel, the trace mask that says which trace channels are on, and the shared buffer
// that formatted debug texts are built in.
#pragma once
#include <cstdarg>

// Trace channels that are on, one bit each; all on at start.
extern unsigned g_qorTraceMask;

void qorSetTraceMask(unsigned mask);
unsigned qorGetTraceMask();

// Writes the text unchanged to the debug output (null writes nothing).
void qorPlatformOutputDebugString(const char* text);

namespace qorInternal {

// Size of the shared debug-format buffer, terminator included.
constexpr int kDebugFormatBufferSize = 4096;

// Formats into the shared buffer and returns it; a longer result is cut to 4,095 characters. Each call
// overwrites the text of the previous one.
char* FormatDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* FormatDebugStringVarArg(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace qorInternal
