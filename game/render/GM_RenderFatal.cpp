/*
 * Prints the formatted message and a newline first, because the fatal call at the end does not
 * return.
 */
#include "game/render/GM_RenderFatal.h"

#include "foundation/support/QOR_FatalError.h"

#include <cstdarg>

void gmRenderFatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  qorPlatformOutputDebugString(qorInternal::FormatDebugStringVarArg(format, args));
  va_end(args);
  qorPlatformOutputDebugString("\n");
  qorFatalErrorMinimal();
}
