// The animation library's manager: for now its file-load error path, through which every load-time problem
// of the library (version mismatches, unknown type names) reaches one handler that by default drops it.
#pragma once
#include <string>

class anAnimationManager {
 public:
  class ErrorHandler {
   public:
    virtual ~ErrorHandler() = default;
    virtual void HandleFileError(std::string message) const = 0;
    virtual void DisplayWarning(std::string message) const = 0;
  };

  // Does nothing with either call.
  class DefaultErrorHandler : public ErrorHandler {
   public:
    void HandleFileError(std::string) const override {}
    void DisplayWarning(std::string) const override {}
  };

  // Passes a copy of the message to the handler's HandleFileError.
  static void FileLoadError(const std::string& message);

  // Installs a handler (null restores the default); the handler must outlive its use.
  static void SetErrorHandler(const ErrorHandler* handler);
  static const ErrorHandler* GetErrorHandler();

 private:
  static const ErrorHandler* s_errorHandler;
};

extern const anAnimationManager::DefaultErrorHandler defaultErrorHandler;
