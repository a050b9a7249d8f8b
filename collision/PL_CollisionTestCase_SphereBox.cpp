// The sphere against an oriented or axis-aligned box: the centre swept through the box grown by the
// radius, through its faces from outside, or past its rounded edges and corners from near them.
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionTestCase.h"
#include "foundation/maths/ML_Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace {

// A point farther than this beyond a face lies in that face's zone.
constexpr float kZoneMargin = 0.01f;
// Added to face and corner depths so that the sphere ends clear of the box.
constexpr float kSphereBoxMargin = 0.01f;
// Added to the bevel depth.
constexpr float kBevelDepthMargin = 0.1f;
// Axis dot products above this between the box's start and end mean it has not turned.
constexpr float kUnturned = 0.99f;
// Below this local motion an axis is not crossed during the step.
constexpr float kSlabStill = 1e-5f;
// Below this squared motion across an edge the sphere does not approach it.
constexpr float kBevelStill = 1e-6f;

// Up to three face normals of the box's local space that a point lies beyond, in axis order.
struct plZone {
  mlVector3D normals[3];
  int count = 0;
};

plZone plCollisionTestCase_Classify(const mlVector3D& p, const mlVector3D& radii) {
  plZone zone;
  for (int i = 0; i < 3; ++i) {
    mlVector3D n = mlVector3DZero;
    if (p[i] > radii[i] + kZoneMargin) {
      n[i] = 1.0f;
    } else if (p[i] < -radii[i] - kZoneMargin) {
      n[i] = -1.0f;
    } else {
      continue;
    }
    zone.normals[zone.count++] = n;
  }
  return zone;
}

float plCollisionTestCase_AbsDot(const mlVector3D& a, const mlVector3D& b) {
  return std::fabs(a * b);
}

// The edge and corner pairs of a zone: (N1, N2) alone, or (N1, N2), (N1, N3), (N2, N3) until one hits.
bool plCollisionTestCase_Bevels(plCollisionResult& result, const plCollisionModel& a0, const plCollisionModel& a1,
                                const plCollisionModelBoxGeneric& b0, const plCollisionModelBoxGeneric& b1,
                                const plZone& zone, const mlVector3D& p0, const mlVector3D& p1) {
  if (zone.count == 2) return RayIntersectBevel(result, a0, a1, b0, b1, zone.normals[0], zone.normals[1], p0, p1);
  if (zone.count != 3) return false;
  static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  bool hit = false;
  for (const auto& pair : kPairs) {
    hit = RayIntersectBevel(result, a0, a1, b0, b1, zone.normals[pair[0]], zone.normals[pair[1]], p0, p1);
    if (hit) return true;
  }
  return hit;
}

// The smaller root of a t^2 + b t + c = 0 when the motion is real and the roots exist.
bool plCollisionTestCase_FirstRoot(float& t, float a, float b, float c) {
  if (a < kBevelStill) return false;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return false;
  t = (-b - std::sqrt(disc)) / (2.0f * a);
  return t <= 1.0f;
}

}  // namespace

bool SphereBoxIntersect(const plCollisionModel& sphere, const plCollisionModelBoxGeneric& box) {
  const mlVector3D p = box.GetPointLocal(sphere.GetCenter());
  const mlVector3D& R = box.GetRadii();
  mlVector3D q;
  q.Set(std::clamp(p.x, -R.x, R.x), std::clamp(p.y, -R.y, R.y), std::clamp(p.z, -R.z, R.z));
  const float r = sphere.GetRadius();
  return (p - q).MagnitudeSquared() < r * r;
}

bool SphereBoxExtract(plCollisionResult& result, const plCollisionModel& sphere, const plCollisionModelBoxGeneric& box,
                      mlVector3D dir) {
  const float r = sphere.GetRadius();
  const mlVector3D& R = box.GetRadii();
  const mlVector3D dl = box.GetVectorLocal(dir);
  float k = std::fabs((R.x + r) / dl.x);
  k = std::fmin(k, std::fabs((R.y + r) / dl.y));
  k = std::fmin(k, std::fabs((R.z + r) / dl.z));
  const mlVector3D q = dl * k;
  const mlMatrix3x3& axes = box.GetAxes();
  const mlVector3D* worldAxes[3] = {&axes.row0, &axes.row1, &axes.row2};
  mlVector3D N[3];
  float h[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (q[i] > R[i]) {
      N[count] = *worldAxes[i];
    } else if (q[i] < -R[i]) {
      N[count] = *worldAxes[i] * -1.0f;
    } else {
      continue;
    }
    h[count++] = R[i];
  }
  const mlVector3D& centre = sphere.GetCenter();
  const mlVector3D w = centre - box.GetCenter();
  float depth;
  mlVector3D normal;
  mlVector3D point;
  switch (count) {
    case 1:
      depth = r + kSphereBoxMargin - (N[0] * w - h[0]);
      normal = N[0];
      point = centre - N[0] * r;
      break;
    case 2: {
      const float g0 = N[0] * w - h[0];
      const float g1 = N[1] * w - h[1];
      depth = r - std::sqrt(g0 * g0 + g1 * g1);
      if (depth < 0.0f) return false;
      normal = N[0] * g0 + N[1] * g1;
      // A centre on the edge line itself gives no normal of its own: the pair's direction serves.
      if (!normal.NormaliseSafe()) normal = dir;
      point = centre - normal * r;
      break;
    }
    case 3: {
      const mlVector3D corner = N[0] * h[0] + N[1] * h[1] + N[2] * h[2];
      normal = w - corner;
      const float D = normal.Magnitude();
      if (D > r) return false;
      if (!normal.NormaliseSafe()) normal = dir;
      point = box.GetCenter() + corner;
      depth = kSphereBoxMargin + r - D;
      break;
    }
    default:
      return false;
  }
  result.SetContact(0.0f, depth, point, normal);
  return true;
}

bool GetIntersection(float& t, const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& radii, float r) {
  t = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float e = radii[i] + r;
    const float d = p1[i] - p0[i];
    if (std::fabs(d) < kSlabStill) continue;
    const float s = d < 0.0f ? (e - p0[i]) / d : (-e - p0[i]) / d;
    if (s <= t) continue;
    if (s > 1.0f) return false;
    t = s;
  }
  if (t == 0.0f) return false;
  const mlVector3D q = mlInterpolate(t, p0, p1);
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(q[i]) > radii[i] + r + kZoneMargin) return false;
  }
  return true;
}

bool RayIntersectOuterBox(plCollisionResult& result, const plCollisionModel& a0, const plCollisionModel& a1,
                          const plCollisionModelBoxGeneric& b0, const plCollisionModelBoxGeneric& b1, float t,
                          const mlVector3D& p0, const mlVector3D& p1) {
  const mlVector3D& R = b1.GetRadii();
  const plZone zone = plCollisionTestCase_Classify(mlInterpolate(t, p0, p1), R);
  if (zone.count != 1) return plCollisionTestCase_Bevels(result, a0, a1, b0, b1, zone, p0, p1);
  const mlVector3D& n = zone.normals[0];
  const mlVector3D nW = b1.GetAxes().Transform(n);
  const float r = a1.GetRadius();
  const float depth =
      r + kSphereBoxMargin - (nW * (a1.GetCenter() - b1.GetCenter()) - plCollisionTestCase_AbsDot(R, n));
  result.SetContact(t, depth, mlInterpolate(t, a0.GetCenter(), a1.GetCenter()) - nW * r, nW);
  return true;
}

bool RayIntersectBevel(plCollisionResult& result, const plCollisionModel& a0, const plCollisionModel& a1,
                       const plCollisionModelBoxGeneric&, const plCollisionModelBoxGeneric& b1, mlVector3D N1,
                       mlVector3D N2, mlVector3D p0, mlVector3D p1) {
  const float r = a1.GetRadius();
  // A sphere without size has no rounded edge to meet, and its normal would divide by nothing.
  if (!(r > 0.0f)) return false;
  const mlVector3D& R = b1.GetRadii();
  const float e0 = plCollisionTestCase_AbsDot(R, N1);
  const float e1 = plCollisionTestCase_AbsDot(R, N2);
  const float alpha0 = p0 * N1 - e0;
  const float beta0 = p0 * N2 - e1;
  const float alpha1 = p1 * N1 - e0;
  const float beta1 = p1 * N2 - e1;
  const float dAlpha = alpha1 - alpha0;
  const float dBeta = beta1 - beta0;
  float t;
  if (!plCollisionTestCase_FirstRoot(t, dAlpha * dAlpha + dBeta * dBeta, 2.0f * (dAlpha * alpha0 + dBeta * beta0),
                                     alpha0 * alpha0 + beta0 * beta0 - r * r))
    return false;
  const mlVector3D ax = mlVectorCross(N1, N2);
  const float eA = plCollisionTestCase_AbsDot(R, ax);
  float gamma0 = p0 * ax;
  float gamma1 = p1 * ax;
  const float s = gamma0 + t * (gamma1 - gamma0);
  if (s > eA || s < -eA) {
    // Past the edge's end: the sphere meets the corner there.
    const float shift = s > eA ? eA : -eA;
    gamma0 -= shift;
    gamma1 -= shift;
    const float dGamma = gamma1 - gamma0;
    if (!plCollisionTestCase_FirstRoot(t, dAlpha * dAlpha + dBeta * dBeta + dGamma * dGamma,
                                       2.0f * (dAlpha * alpha0 + dBeta * beta0 + dGamma * gamma0),
                                       alpha0 * alpha0 + beta0 * beta0 + gamma0 * gamma0 - r * r))
      return false;
    if (t < 0.0f) return false;
  } else {
    if (t < 0.0f) return false;
    gamma0 = gamma1 = 0.0f;
  }
  const float alpha = alpha0 + t * dAlpha;
  const float beta = beta0 + t * dBeta;
  const float gamma = gamma0 + t * (gamma1 - gamma0);
  const mlVector3D n = (N1 * alpha + N2 * beta + ax * gamma) * (1.0f / r);
  const mlVector3D nW = b1.GetAxes().Transform(n);
  const float depth =
      kBevelDepthMargin + ((alpha - alpha1) * alpha + (beta - beta1) * beta + (gamma - gamma1) * gamma) / r;
  if (depth < 0.0f) return false;
  result.SetContact(t, depth, mlInterpolate(t, a0.GetCenter(), a1.GetCenter()) - nW * r, nW);
  return true;
}

bool plCollisionTestCase::SphereBoxTests() {
  if (SphereEarlyOut()) return false;
  const plCollisionModel& A0 = *m_modelA0;
  const plCollisionModel& A1 = *m_modelA1;
  const auto& B0 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB0);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  const mlVector3D rel = (A0.GetCenter() - B0.GetCenter()) - (A1.GetCenter() - B1.GetCenter());
  const bool still = rel.x == 0.0f && rel.y == 0.0f && rel.z == 0.0f && B1.GetAxisI() * B0.GetAxisI() > kUnturned &&
                     B1.GetAxisJ() * B0.GetAxisJ() > kUnturned;
  if (still || SphereBoxIntersect(A0, B0)) {
    CalculateNormaliseDir();
    if (!SphereBoxIntersect(A1, B1)) return false;
    return SphereBoxExtract(m_result, A1, B1, m_normaliseDirection);
  }
  const mlVector3D p0 = B0.GetPointLocal(A0.GetCenter());
  const mlVector3D p1 = B1.GetPointLocal(A1.GetCenter());
  const mlVector3D& R0 = B0.GetRadii();
  const mlVector3D& R1 = B1.GetRadii();
  const float r = A1.GetRadius();
  bool insideGrown = true;
  for (int i = 0; i < 3; ++i) {
    if (p0[i] > r + R0[i] && p1[i] > r + R1[i]) return false;
    if (p0[i] < -(r + R0[i]) && p1[i] < -(r + R1[i])) return false;
    if (std::fabs(p0[i]) > R1[i] + r) insideGrown = false;
  }
  if (insideGrown) {
    return plCollisionTestCase_Bevels(m_result, A0, A1, B0, B1, plCollisionTestCase_Classify(p0, R1), p0, p1);
  }
  float t;
  if (!GetIntersection(t, p0, p1, R1, r)) return false;
  return RayIntersectOuterBox(m_result, A0, A1, B0, B1, t, p0, p1);
}
