/*
 * Formats validation reports and passes them to the one current handler, while a tree walk started
 * here supplies the outermost context.
 */
#include "graphics/scene/GX_ValidationManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationErrorHandler.h"

#include <cstdarg>

namespace {

constexpr int kValidationIndentPerContext = 2;

gxValidationErrorHandlerDefault g_validationDefaultHandler;
gxValidationErrorHandler* g_validationHandler = nullptr;

}  // namespace

void gxValidationManager::ThrowError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const qorString message(qorInternal::FormatDebugStringVarArg(format, args));
  va_end(args);
  const int depth = gxValidationContext::GetDepth();
  // At depth 3 the prefix is 6 spaces. It is added once, so later lines of a message that contains
  // line breaks are not indented.
  qorString report(static_cast<std::size_t>(depth > 0 ? depth * kValidationIndentPerContext : 0), ' ');
  report += message;
  GetErrorHandler()->HandleSceneError(report);
}

void gxValidationManager::ValidateSceneGraph(gxSceneNode* root, unsigned int checks) {
  gxValidationContext context("Validating scene graph");
  gxSceneValidationInfo info(checks);
  if (root) root->ValidateTree(info);
}

void gxValidationManager::SetErrorHandler(gxValidationErrorHandler* handler) {
  // Only the pointer is kept, so the handler must stay alive until another one, or null, is set.
  g_validationHandler = handler;
}

gxValidationErrorHandler* gxValidationManager::GetErrorHandler() {
  return g_validationHandler ? g_validationHandler : &g_validationDefaultHandler;
}
