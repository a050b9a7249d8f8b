#include "collision/PL_DataCheck.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"

#include <cmath>

namespace {

// Stored rotations are unit quaternions written with six decimals; anything further from unit length is
// not a rotation (a zero quaternion would turn into non-finite values when normalised).
constexpr float kQuaternionLengthTolerance = 0.05f;

}  // namespace

void plDataCheck(pkSerialiser& s, bool ok, const char* owner, const char* check) {
  if (ok) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("%s: %s at offset %d: %s\n", owner, s.FileName().c_str(), s.Tell(), check));
  s.TraceState();
  qorFatalErrorMinimal();
}

bool plDataCheck_IsValid(const mlVector3D& v) {
  return mlIsValid(v.x) && mlIsValid(v.y) && mlIsValid(v.z);
}

bool plDataCheck_IsValid(const mlQuaternion& q) {
  if (!mlIsValid(q.w) || !mlIsValid(q.x) || !mlIsValid(q.y) || !mlIsValid(q.z)) return false;
  return std::fabs(std::sqrt(q.MagnitudeSquared()) - 1.0f) <= kQuaternionLengthTolerance;
}
