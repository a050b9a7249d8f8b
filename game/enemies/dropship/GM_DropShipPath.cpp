/*
 * Steers along a Bezier curve by sliding a point ahead of the ship. Start must set the curve
 * first; UpdateTarget then moves the parameter on, and CurvatureXY measures against the point it
 * left.
 */
#include "game/enemies/dropship/GM_DropShipPath.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_Wireframe.h"

#include <algorithm>
#include <cmath>

void gmDropShipPath::Start(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3) {
  m_curve.Set(p0, p1, p2, p3);
  m_t = 0.0f;
  m_reachedEnd = false;
}

mlVector3D gmDropShipPath::UpdateTarget(const mlVector3D& position, const mlQuaternion& orientation, float lookahead) {
  const mlTransform frame(orientation, position, 1.0f);
  const float near = lookahead * lookahead;
  const float far = c_sideFactor * c_sideFactor * near;
  for (;;) {
    const mlVector3D local = frame.TransformPointInverse(m_curve.GetPoint(m_t));
    const float sum = std::fabs(local.x) + std::fabs(local.y) + std::fabs(local.z);
    // The sideways share of the offset blends the two squared distances. With lookahead 10 they
    // are 100 and 6400, so a local offset of (3, 1, 0) has ratio 0.25 and needs 1675.
    const float ratio = sum > 0.0f ? std::fabs(local.y) / sum : 0.0f;
    const float threshold = near + ratio * (far - near);
    if (local.MagnitudeSquared() >= threshold || m_reachedEnd) break;
    m_t += c_step;
    // Pinning the parameter at 1 sets the flag that ends the loop on its next pass, however near
    // the end point is.
    if (m_t > 1.0f) {
      m_t = 1.0f;
      m_reachedEnd = true;
    }
  }
  return m_curve.GetPoint(m_t);
}

float gmDropShipPath::CurvatureXY(const mlVector3D& position, const mlQuaternion& orientation) const {
  mlVector3D d = m_curve.GetPoint(std::clamp(m_t, 0.0f, 1.0f)) - position;
  d.z = 0.0f;
  d.NormaliseSafe();
  mlVector3D f = orientation.TransformVectorX();
  f.z = 0.0f;
  f.NormaliseSafe();
  // Rounding can push the dot product of two unit vectors just past 1, where acos would give NaN.
  const float a = std::acos(std::clamp(f * d, -1.0f, 1.0f));
  return d * orientation.TransformVectorY() > 0.0f ? -a : a;
}

void gmDropShipPath::Render() {
  gxWireframe::SetColor(gxColor(1.0f, 1.0f, 0.0f, 1.0f));
  mlVector3D last = m_curve.GetPoint(0.0f);
  for (int i = 1; i <= c_renderSegments; ++i) {
    const mlVector3D next = m_curve.GetPoint(static_cast<float>(i) / c_renderSegments);
    gxWireframe::RenderLine(last, next);
    last = next;
  }
}
