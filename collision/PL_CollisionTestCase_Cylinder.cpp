// Cylinders and capsules against each other and against boxes: first the contact during the step, then a
// resting overlap at the end positions resolved along the normalise direction.
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCylinderGeneric.h"
#include "collision/PL_CollisionTestCase.h"

#include <algorithm>
#include <utility>

namespace {

// The middle of the part of c's side line facing d that lies inside d, with the direction across c's axis
// towards d; false when the side line misses d.
bool plCollisionTestCase_SideLineMiddle(mlVector3D& middle, mlVector3D& perp, const plCollisionModelCylinderGeneric& c,
                                        const plCollisionModelCylinderGeneric& d) {
  const mlVector3D& ax = c.GetAxis();
  const mlVector3D w = d.GetCenter() - c.GetCenter();
  perp = w - ax * (ax * w);
  // With d's centre on c's axis the side line stays on the axis.
  perp.NormaliseSafe();
  const mlVector3D s = c.GetCenter() + perp * c.GetCylinderRadius() - ax * c.GetHalfLength();
  const mlVector3D e = s + ax * (2.0f * c.GetHalfLength());
  float tIn, tOut;
  if (!d.TestLine(tIn, tOut, s, e)) return false;
  middle = mlInterpolate(std::clamp(0.5f * (tIn + tOut), 0.0f, 1.0f), s, e);
  return true;
}

}  // namespace

void CylinderEdgeVolumeTest(float& depth, mlVector3D& point, const plCollisionModelCylinderGeneric& c,
                            const plCollisionModelCylinderGeneric& d, const mlVector3D& dir) {
  mlVector3D m, perp;
  if (!plCollisionTestCase_SideLineMiddle(m, perp, c, d)) return;
  float tIn, tOut;
  if (!d.TestLine(tIn, tOut, m, m + dir)) return;
  if (depth < tOut) {
    depth = tOut;
    point = m;
  }
}

bool CylinderEdgeVolumeTestDynamic(plCollisionResult& result, const plCollisionModelCylinderGeneric& c,
                                   const plCollisionModelCylinderGeneric& d, const mlVector3D& motion) {
  mlVector3D m, perp;
  if (!plCollisionTestCase_SideLineMiddle(m, perp, c, d)) return false;
  float tIn, tOut;
  if (!d.TestLine(tIn, tOut, m - motion, m)) return false;
  if (tIn < 0.0f || tIn > result.time) return false;
  const float f = (1.0f - tIn) * (perp * motion);
  if (f <= 0.0f) return false;
  result.SetContact(tIn, f, m, perp * -1.0f);
  return true;
}

bool plCollisionTestCase::CylinderCylinderTests() {
  if (SphereEarlyOut()) return false;
  const auto& A1 = static_cast<const plCollisionModelCylinderGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelCylinderGeneric&>(*m_modelB1);
  const mlVector3D rel =
      (m_modelA1->GetCenter() - m_modelA0->GetCenter()) - (m_modelB1->GetCenter() - m_modelB0->GetCenter());
  m_result.Reset();
  CylinderEdgeVolumeTestDynamic(m_result, A1, B1, rel);
  if (CylinderEdgeVolumeTestDynamic(m_result, B1, A1, rel * -1.0f)) m_result.normal *= -1.0f;
  if (m_result.time < 1.0f) return true;
  CalculateNormaliseDir();
  float depth = 0.0f;
  mlVector3D point;
  CylinderEdgeVolumeTest(depth, point, A1, B1, m_normaliseDirection);
  CylinderEdgeVolumeTest(depth, point, B1, A1, m_normaliseDirection * -1.0f);
  if (depth <= 0.0f) return false;
  m_result.SetContact(0.0f, depth, point, m_normaliseDirection);
  return true;
}

bool plCollisionTestCase::BoxCylinderTests() {
  if (SphereEarlyOut()) return false;
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelCylinderGeneric&>(*m_modelB1);
  const mlVector3D motionB = m_modelB1->GetCenter() - m_modelB0->GetCenter();
  // Swept faces: only the cylinder's motion counts, against the box where it ends.
  float best = plCollisionResult::kNoContact;
  int chosen = -1;
  mlVector3D point;
  for (int i = 0; i < plCollisionModelBoxGeneric::kFaceCount; ++i) {
    const mlVector3D p = B1.GetLowestPoint(A1.GetPlane(i).normal);
    float tIn, tOut;
    if (A1.TestLine(tIn, tOut, p - motionB, p) && tIn > 0.0f && tIn < best) {
      best = tIn;
      chosen = i;
      point = p;
    }
  }
  if (chosen >= 0) {
    const plCollisionPlane plane = A1.GetPlane(chosen);
    m_result.SetContact(best, plane.distance - plane.normal * point, point, plane.normal * -1.0f);
    return true;
  }
  // Resting overlap: the cylinder's lowest points inside the box, pushed out along the normalise direction.
  CalculateNormaliseDir();
  const mlVector3D& nd = m_normaliseDirection;
  best = 0.0f;
  mlVector3D normal = nd;
  for (int i = 0; i < plCollisionModelBoxGeneric::kFaceCount; ++i) {
    const mlVector3D p = B1.GetLowestPoint(A1.GetPlane(i).normal);
    float tIn, tOut;
    if (A1.IsPointInModel(p) && A1.TestLine(tIn, tOut, p, p - nd) && tOut > best) {
      best = tOut;
      point = p;
    }
  }
  if (best <= 0.0f) {
    // Then the box's edges inside the cylinder, probed from outside along the normalise direction.
    const float reach = A1.GetRadius();
    for (int k = 0; k < plCollisionModelBoxGeneric::kEdgeCount; ++k) {
      const mlVector3D e0 = A1.GetPoint(plCollisionModelBoxGeneric::s_edgePointIndexArrayA[k]);
      const mlVector3D e1 = A1.GetPoint(plCollisionModelBoxGeneric::s_edgePointIndexArrayB[k]);
      float tIn, tOut;
      if (!B1.TestLine(tIn, tOut, e0, e1)) continue;
      const mlVector3D m = mlInterpolate(std::clamp(0.5f * (tIn + tOut), 0.0f, 1.0f), e0, e1);
      float t;
      mlVector3D n;
      if (!B1.TestLine(t, n, m + nd * reach, m)) continue;
      const float g = (1.0f - t) * reach;
      if (g > best) {
        best = g;
        point = m;
        normal = n;
      }
    }
  }
  if (best <= 0.0f) return false;
  m_result.SetContact(0.0f, best, point, normal);
  return true;
}

bool plCollisionTestCase::CylinderBoxTests() {
  // The box goes first; the exchange stays for the caller.
  std::swap(m_modelA0, m_modelB0);
  std::swap(m_modelA1, m_modelB1);
  if (!BoxCylinderTests()) return false;
  m_result.normal *= -1.0f;
  return true;
}
