// One label of the validation path ("Validating scene graph", a node, "rotation", ...) for as long as the
// object lives. Reports are indented by the depth of the path.
#pragma once

class gxValidationContext {
 public:
  static constexpr int kMaximumLabels = 40;

  // Formats and stores the label at the current depth and goes one deeper; past 40 labels the label is not
  // stored but the depth still counts.
  explicit gxValidationContext(const char* format, ...) __attribute__((format(printf, 2, 3)));
  ~gxValidationContext();
  gxValidationContext(const gxValidationContext&) = delete;
  gxValidationContext& operator=(const gxValidationContext&) = delete;

  static int GetDepth();
  // The label at `depth`, or "" where none is stored.
  static const char* GetLabel(int depth);
};
