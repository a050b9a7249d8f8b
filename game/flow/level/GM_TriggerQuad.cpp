#include "game/flow/level/GM_TriggerQuad.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Quaternion.h"

#include <cmath>

namespace gmTriggerQuadImpl {
// Below this difference of the two ends' distances the segment runs along the plane.
constexpr float kParallel = 0.00001f;
}  // namespace gmTriggerQuadImpl

gmTriggerQuad::gmTriggerQuad(const mlVector3D& origin, const mlQuaternion& orientation, float radiusY, float radiusZ)
    : m_origin(origin) {
  mlMatrix3x3 rotation;
  rotation.SetRotation(orientation);
  m_normal = rotation.row0;
  m_u = rotation.row1 * (1.0f / radiusY);
  m_v = rotation.row2 * (1.0f / radiusZ);
}

int gmTriggerQuad::Intersects(const mlVector3D& from, const mlVector3D& to) const {
  const float d1 = (from - m_origin) * m_normal;
  const float d2 = (to - m_origin) * m_normal;
  if (d1 * d2 > 0.0f) return Crossing_None;
  // A segment that starts on the plane continues one that ended on it, whose crossing has counted already.
  if (d1 == 0.0f) return Crossing_None;
  if (std::fabs(d1 - d2) < gmTriggerQuadImpl::kParallel) return Crossing_None;
  const float t = d1 / (d1 - d2);
  if (t < 0.0f || t > 1.0f) return Crossing_None;
  const mlVector3D w = mlInterpolate(t, from, to) - m_origin;
  const float u = w * m_u;
  const float v = w * m_v;
  // Written so that a quad without extent (its axes divided by 0) holds no point.
  if (!(u * u <= 1.0f) || !(v * v <= 1.0f)) return Crossing_None;
  return d1 < 0.0f ? Crossing_AlongNormal : Crossing_AgainstNormal;
}
