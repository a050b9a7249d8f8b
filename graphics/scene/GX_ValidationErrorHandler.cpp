/*
 * Provides a default handler that drops each validation report it receives.
 */
#include "graphics/scene/GX_ValidationErrorHandler.h"

gxValidationErrorHandler::~gxValidationErrorHandler() = default;

void gxValidationErrorHandlerDefault::HandleSceneError(const qorString&) {}
