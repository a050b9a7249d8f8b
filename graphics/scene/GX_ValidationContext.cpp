/*
 * Keeps a shared stack of labels that constructors push and destructors pop, so contexts must end
 * in the reverse order of their creation.
 */
#include "graphics/scene/GX_ValidationContext.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_String.h"

#include <cstdarg>

namespace {

qorString g_validationLabels[gxValidationContext::kMaximumLabels];
int g_validationDepth = 0;

}  // namespace

gxValidationContext::gxValidationContext(const char* format, ...) {
  if (g_validationDepth >= 0 && g_validationDepth < kMaximumLabels) {
    va_list args;
    va_start(args, format);
    g_validationLabels[g_validationDepth] = qorInternal::FormatDebugStringVarArg(format, args);
    va_end(args);
  }
  ++g_validationDepth;
}

gxValidationContext::~gxValidationContext() {
  // The text stays in its slot until overwritten; GetLabel hides it by comparing with the depth.
  --g_validationDepth;
}

int gxValidationContext::GetDepth() {
  return g_validationDepth;
}

const char* gxValidationContext::GetLabel(int depth) {
  if (depth < 0 || depth >= kMaximumLabels || depth >= g_validationDepth) return "";
  return g_validationLabels[depth].c_str();
}
