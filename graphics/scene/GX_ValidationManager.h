// Scene validation: walks a tree checking its nodes and hands each report, indented by the depth of the
// validation path, to the error handler.
#pragma once

class gxSceneNode;
class gxValidationErrorHandler;

class gxValidationManager {
 public:
  // Two spaces per open context, then the message.
  static void ThrowError(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void ValidateSceneGraph(gxSceneNode* root, unsigned int checks);

  // Null puts the default handler, which ignores reports, back.
  static void SetErrorHandler(gxValidationErrorHandler* handler);
  static gxValidationErrorHandler* GetErrorHandler();
};
