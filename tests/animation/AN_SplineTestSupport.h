// What the spline tests share: a handler that keeps the file-load messages, and reading a written block.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSpline.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace an_test {

// Installed for its lifetime; keeps every message the splines report.
class CapturedLoadErrors : public anAnimationManager::ErrorHandler {
 public:
  CapturedLoadErrors() { anAnimationManager::SetErrorHandler(this); }
  ~CapturedLoadErrors() override { anAnimationManager::SetErrorHandler(nullptr); }
  void HandleFileError(std::string message) const override { messages.push_back(message); }
  void DisplayWarning(std::string) const override {}
  mutable std::vector<std::string> messages;
};

template <class T>
std::unique_ptr<anAnimationSpline<T>> Load(const ts::SerialiserWriter& w, bool binary) {
  ts::SerialiserReader s(w.Bytes(), binary);
  return std::unique_ptr<anAnimationSpline<T>>(anAnimationSpline<T>::LoadSpline(*s));
}

}  // namespace an_test
