/*
 * Checks single values and reports the bad ones through gxValidationManager::ThrowError, without
 * changing them. Each public function opens a context named after the value, and nested contexts
 * for the parts of a transform or colour deepen the report's indentation to show where the value
 * sits. The public checks return nothing, so a caller learns of a failure only through the error
 * handler.
 */
#include "graphics/scene/GX_ValidationUtility.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationManager.h"

#include <bit>
#include <cstdint>

namespace {

// A quaternion whose squared magnitude is further than this from 1 is not normalised.
constexpr float kQuaternionTolerance = 0.001f;

// False (after a report) when the float is not valid.
bool CheckFloat(float value, const char* label) {
  if (mlIsValid(value)) return true;
  // The raw bits are printed as well, since different invalid floats can look the same as text.
  gxValidationManager::ThrowError("%s invalid float -- %10.6f %08x\n", label, static_cast<double>(value),
                                  std::bit_cast<std::uint32_t>(value));
  return false;
}

void CheckUnitRange(float value, const char* label) {
  // An invalid float gets one report and skips the range test.
  if (!CheckFloat(value, label)) return;
  if (value < 0.0f || value > 1.0f) {
    gxValidationManager::ThrowError("value out of range (%10.6f)\n", static_cast<double>(value));
  }
}

void CheckVectorComponents(const mlVector3D& vector) {
  CheckFloat(vector.x, "vector.x");
  CheckFloat(vector.y, "vector.y");
  CheckFloat(vector.z, "vector.z");
}

}  // namespace

void gxValidationUtility::ValidateTransform(const mlTransform& transform, const char* name) {
  gxValidationContext context("%s", name);
  {
    // The braces end this context before the next one opens, so "rotation" is not nested under
    // "translation".
    gxValidationContext translation("translation");
    CheckVectorComponents(transform.GetTranslation());
  }
  {
    gxValidationContext rotation("rotation");
    const mlQuaternion& q = transform.GetRotation();
    CheckFloat(q.x, "quaternion.x");
    CheckFloat(q.y, "quaternion.y");
    CheckFloat(q.z, "quaternion.z");
    CheckFloat(q.w, "quaternion.w");
    const float m = q.MagnitudeSquared();
    // The test is negated so that a NaN magnitude, for which the comparison is false, is reported
    // too. A squared magnitude of 1.0005 passes and 1.002 does not.
    if (!(mlFabs(m - 1.0f) <= kQuaternionTolerance)) {
      gxValidationManager::ThrowError(
          "invalid quaternion (non-normalised)\n(%10.6f, (%10.6f, %10.6f, %10.6f)) magnitude squared=%10.6f\n",
          static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z), static_cast<double>(q.w),
          static_cast<double>(m));
    }
  }
  // Scale is checked for validity only; no range is imposed.
  CheckFloat(transform.GetScale(), "scale");
}

void gxValidationUtility::ValidateColor(const gxColor& colour, const char* name) {
  gxValidationContext context("%s", name);
  const struct {
    float value;
    const char* label;
  } components[] = {{colour.a, "alpha"}, {colour.r, "red"}, {colour.g, "green"}, {colour.b, "blue"}};
  for (const auto& component : components) {
    gxValidationContext inner("%s", component.label);
    CheckUnitRange(component.value, component.label);
  }
}

void gxValidationUtility::ValidateVector(const mlVector3D& vector, const char* name) {
  gxValidationContext context("%s", name);
  CheckVectorComponents(vector);
}

void gxValidationUtility::ValidateFraction(float value, const char* name) {
  gxValidationContext context("%s", name);
  CheckUnitRange(value, name);
}
