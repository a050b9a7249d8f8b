// Scene validation's reports, kept while the object lives (it is the validation manager's handler until
// then). Header-only.
#pragma once
#include "graphics/scene/GX_ValidationErrorHandler.h"
#include "graphics/scene/GX_ValidationManager.h"

#include <string>
#include <vector>

namespace ts {

class ValidationReports : public gxValidationErrorHandler {
 public:
  ValidationReports() { gxValidationManager::SetErrorHandler(this); }
  ~ValidationReports() override { gxValidationManager::SetErrorHandler(nullptr); }
  void HandleSceneError(const qorString& report) override { text.emplace_back(report.c_str()); }
  std::vector<std::string> text;
};

}  // namespace ts
