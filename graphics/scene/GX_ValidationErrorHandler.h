// Receives the reports of scene validation. The default handler ignores them.
#pragma once
#include "foundation/support/QOR_String.h"

class gxValidationErrorHandler {
 public:
  virtual ~gxValidationErrorHandler();
  virtual void HandleSceneError(const qorString& report) = 0;
};

class gxValidationErrorHandlerDefault : public gxValidationErrorHandler {
 public:
  void HandleSceneError(const qorString& report) override;
};
