#include "animation/AN_AnimationManager.h"

const anAnimationManager::DefaultErrorHandler defaultErrorHandler;
const anAnimationManager::ErrorHandler* anAnimationManager::s_errorHandler = &defaultErrorHandler;

void anAnimationManager::FileLoadError(const std::string& message) {
  s_errorHandler->HandleFileError(message);
}

void anAnimationManager::SetErrorHandler(const ErrorHandler* handler) {
  s_errorHandler = handler != nullptr ? handler : &defaultErrorHandler;
}

const anAnimationManager::ErrorHandler* anAnimationManager::GetErrorHandler() {
  return s_errorHandler;
}
