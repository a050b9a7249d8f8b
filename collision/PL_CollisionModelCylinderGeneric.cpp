/*
 * Implements what cylinder-like shapes share: containment, line and sweep tests, the lowest point,
 * snapshot triangles and storage. A dot product with the axis gives a distance along it and a
 * cross product the distance from it, so the maths needs an axis of unit length. First-hit tests
 * try the caps and then SideHit, which a derived shape can also call directly; the interval test
 * intersects the slab between the caps with the endless cylinder. Sweeps reuse the first-hit path
 * with grown sizes.
 */
#include "collision/PL_CollisionModelCylinderGeneric.h"

#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"

#include <cmath>

namespace {

// Below this axial speed a segment runs parallel to the caps.
constexpr float kParallelToCaps = 0.0001f;
// Below this radial speed squared a segment runs along the axis.
constexpr float kAlongAxis = 0.000001f;
// Below this share of n along a direction, the lowest point does not move that way.
constexpr float kLowestPointTolerance = 0.01f;
// The open end of an interval that a parallel segment leaves unbounded.
constexpr float kUnbounded = 3.4e37f;
// The snapshot cylinder's segments and the full turn they share.
constexpr int kCylinderSnapshotSegments = 10;
constexpr float kCylinderFullTurn = 6.2832f;
// Below this share of z the axis lies flat enough to take z as the snapshot frame's reference.
constexpr float kCylinderFlatAxis = 0.5f;
// The data of the "CollModel" block after the base model's.
constexpr int kCylinderDataVersion = 1;
constexpr const char* kCylinderVersionText = "Version\t";
constexpr const char* kCylinderAxisText = "axis: (";
constexpr const char* kAxisCloseText = ")";
constexpr const char* kCylinderRadiusText = "cylinderRadius: ";
constexpr const char* kCylinderHalfLengthText = "cylinderHalfLength: ";
constexpr const char* kCylinderOwner = "plCollisionModelCylinderGeneric";

plCollisionModelCylinderGeneric::AngleIncrement plCollisionModelCylinderGeneric_Increment() {
  float sine, cosine;
  mlSinCosFast(mlAngleNormalise(kCylinderFullTurn / kCylinderSnapshotSegments), &sine, &cosine);
  return {sine, cosine};
}

}  // namespace

// Must match the angle increment below, which is fixed for ten segments; a different count would
// leave the ring open or make it overlap.
int plCollisionModelCylinderGeneric::s_triangleResolution = kCylinderSnapshotSegments;
const plCollisionModelCylinderGeneric::AngleIncrement plCollisionModelCylinderGeneric::s_triangleAngleIncrement =
    plCollisionModelCylinderGeneric_Increment();

// With a zero axis and zero sizes the tests mean nothing until TransformFrom or SerialiseData has
// filled them in.
plCollisionModelCylinderGeneric::plCollisionModelCylinderGeneric()
    : m_cylinderRadius(0.0f), m_halfLength(0.0f), m_axis(mlVector3DZero) {}

plCollisionModelCylinderGeneric::plCollisionModelCylinderGeneric(float radius, float halfLength, const mlVector3D& axis)
    : m_cylinderRadius(radius), m_halfLength(halfLength), m_axis(axis) {}

void plCollisionModelCylinderGeneric::TransformFrom(const mlMatrix3x4& matrix, float scale,
                                                    const plCollisionModel& source) {
  // The cast is unchecked, so source must derive from this class.
  const auto& from = static_cast<const plCollisionModelCylinderGeneric&>(source);
  m_centre = matrix.TransformPoint(from.m_centre);
  m_axis = matrix.TransformVector(from.m_axis);
  // The matrix carries the scale, so a scale of 2 leaves the axis 2 long and this brings it back
  // to 1. The scale must not be zero.
  if (scale != 1.0f) m_axis *= 1.0f / scale;
  const float radius = scale * from.m_radius;
  // The bounding radius stands for both sizes, so they are rescaled only when it changes. This
  // relies on the model sharing source's proportions: capsules of half length 1, radius 2 and half
  // length 2, radius 1 both give 3.
  if (m_radius != radius) {
    m_radius = radius;
    m_halfLength = from.m_halfLength * scale;
    m_cylinderRadius = from.m_cylinderRadius * scale;
  }
}

void plCollisionModelCylinderGeneric::GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const {
  const float ax = std::fabs(m_axis.x);
  const float ay = std::fabs(m_axis.y);
  const float ex = ax * m_halfLength + m_cylinderRadius * (1.0f - ax);
  const float ey = ay * m_halfLength + m_cylinderRadius * (1.0f - ay);
  xMin = m_centre.x - ex;
  xMax = m_centre.x + ex;
  yMin = m_centre.y - ey;
  yMax = m_centre.y + ey;
}

bool plCollisionModelCylinderGeneric::IsPointInModel(const mlVector3D& p) const {
  const mlVector3D w = p - m_centre;
  const float s = w * m_axis;
  const mlVector3D q = w - m_axis * s;
  return std::fabs(s) <= kContainmentTolerance * m_halfLength &&
         q.MagnitudeSquared() <= kContainmentTolerance * m_cylinderRadius * m_cylinderRadius;
}

bool plCollisionModelCylinderGeneric::IsSphereInModel(const mlVector3D& centre, float radius) const {
  const mlVector3D w = centre - m_centre;
  const float s = w * m_axis;
  const mlVector3D q = w - m_axis * s;
  // Growing the cylinder by the sphere's radius turns overlap into a point test; the grown shape
  // keeps sharp rims.
  const float reach = m_cylinderRadius + radius;
  return std::fabs(s) <= kContainmentTolerance * (m_halfLength + radius) &&
         q.MagnitudeSquared() <= kContainmentTolerance * reach * reach;
}

plCollisionModelCylinderGeneric::SideAnswer plCollisionModelCylinderGeneric::SideHit(float& t, mlVector3D& normal,
                                                                                     const mlVector3D& a,
                                                                                     const mlVector3D& b, float radius,
                                                                                     float half) const {
  const mlVector3D d = b - a;
  const mlVector3D w = a - m_centre;
  // Crossing with the axis drops the part along it, so |W + sD| = radius is a quadratic in s. With
  // radius 1 about z and a segment from x = -3 to x = 1, a2 = 16, b2 = -24 and c2 = 8, giving s =
  // 0.5 at x = -1.
  const mlVector3D W = mlVectorCross(w, m_axis);
  const mlVector3D D = mlVectorCross(d, m_axis);
  const float a2 = D * D;
  const float b2 = 2.0f * (D * W);
  const float c2 = W * W - radius * radius;
  if (a2 <= kAlongAxis) return kSideMissed;
  const float discriminant = b2 * b2 - 4.0f * a2 * c2;
  if (discriminant < 0.0f) return kMissedAll;
  // Only the entry root counts: a segment that starts inside gets a negative s and no side hit.
  const float s = (-b2 - std::sqrt(discriminant)) / (2.0f * a2);
  if (s < 0.0f || s > 1.0f) return kSideMissed;
  const mlVector3D P = w + d * s;
  const float along = P * m_axis;
  if (std::fabs(along) > half) return kSideMissed;
  mlVector3D radial = P - m_axis * along;
  radial.NormaliseSafe();
  t = s;
  normal = radial;
  return kSideHit;
}

bool plCollisionModelCylinderGeneric::FirstHit(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                               float radius, float capHalf, float sideHalf) const {
  const mlVector3D d = b - a;
  const mlVector3D w = a - m_centre;
  const float dd = d * m_axis;
  const float wa = w * m_axis;
  if (std::fabs(dd) > kParallelToCaps) {
    // The smaller value is the cap plane met first. With wa = -3, dd = 4 and capHalf = 1 the
    // planes lie at 1 and 0.5, so the lower cap is tried. For a start between the caps the smaller
    // value is negative and the caps are skipped.
    const float s = std::fmin((capHalf - wa) / dd, -(capHalf + wa) / dd);
    if (s >= 0.0f && s <= 1.0f) {
      const mlVector3D P = w + d * s;
      if (mlVectorCross(P, m_axis).MagnitudeSquared() <= radius * radius) {
        t = s;
        normal = P * m_axis < 0.0f ? m_axis * -1.0f : m_axis;
        return true;
      }
    }
  }
  // Reached when the first cap plane is crossed outside the disc, or not at all, which leaves only
  // the side to enter by.
  return SideHit(t, normal, a, b, radius, sideHalf) == kSideHit;
}

bool plCollisionModelCylinderGeneric::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0,
                                               const mlVector3D& p1) const {
  return FirstHit(t, normal, p0, p1, m_cylinderRadius, m_halfLength, m_halfLength);
}

bool plCollisionModelCylinderGeneric::TestSweptSphere(float& t, mlVector3D& normal, const mlVector3D& from,
                                                      const mlVector3D& to, float radius) const {
  return FirstHit(t, normal, from, to, m_cylinderRadius + radius, m_halfLength + radius, m_halfLength + radius);
}

mlVector3D plCollisionModelCylinderGeneric::GetLowestPoint(const mlVector3D& n) const {
  mlVector3D p = m_centre;
  const float k = m_axis * n;
  // An axis almost at right angles to n has no lower end, so the point stays level with the
  // centre.
  if (std::fabs(k) > kLowestPointTolerance) p += m_axis * (k > 0.0f ? -m_halfLength : m_halfLength);
  // For a unit axis this is the reverse of n's radial part. With axis z, n = (0.6, 0, 0.8), half
  // length 2 and R = 1, v becomes (-1, 0, 0) and the result is the centre plus (-1, 0, -2).
  mlVector3D v = mlVectorCross(m_axis, mlVectorCross(m_axis, n));
  // When n runs along the axis there is no radial direction, and the cap's centre is the answer.
  if (!v.NormaliseSafe()) v.SetZero();
  v *= m_cylinderRadius;
  const float k2 = v * n;
  if (std::fabs(k2) > kLowestPointTolerance) {
    if (k2 > 0.0f) {
      p -= v;
    } else {
      p += v;
    }
  }
  return p;
}

bool plCollisionModelCylinderGeneric::TestLine(float& tIn, float& tOut, const mlVector3D& p0,
                                               const mlVector3D& p1) const {
  const mlVector3D d = p1 - p0;
  const mlVector3D w = p0 - m_centre;
  const float dd = d * m_axis;
  const float wa = w * m_axis;
  float slabLow = -kUnbounded;
  float slabHigh = kUnbounded;
  if (std::fabs(dd) < kParallelToCaps) {
    if (std::fabs(wa) > m_halfLength) return false;
  } else {
    const float t1 = -(wa + m_halfLength) / dd;
    const float t2 = -(wa - m_halfLength) / dd;
    slabLow = std::fmin(t1, t2);
    slabHigh = std::fmax(t1, t2);
    if (slabLow > 1.0f || slabHigh < 0.0f) return false;
  }
  const mlVector3D W = mlVectorCross(w, m_axis);
  const mlVector3D D = mlVectorCross(d, m_axis);
  const float a2 = D * D;
  const float b2 = 2.0f * (D * W);
  const float c2 = W * W - m_cylinderRadius * m_cylinderRadius;
  float r0 = -kUnbounded;
  float r1 = kUnbounded;
  if (a2 < kAlongAxis) {
    if (c2 > 0.0f) return false;
  } else {
    const float discriminant = b2 * b2 - 4.0f * a2 * c2;
    if (discriminant < 0.0f) return false;
    const float root = std::sqrt(discriminant);
    r0 = (-b2 - root) / (2.0f * a2);
    r1 = (-b2 + root) / (2.0f * a2);
    if (r0 > 1.0f || r1 < 0.0f) return false;
  }
  // Both intervals already overlap 0 to 1; if they also overlap each other, all three share a
  // point. The result is not clamped, so a start inside gives a negative tIn.
  if (r1 < slabLow || r0 > slabHigh) return false;
  tIn = std::fmax(r0, slabLow);
  tOut = std::fmin(r1, slabHigh);
  return true;
}

void plCollisionModelCylinderGeneric::GetSnapshotFrame(mlVector3D& u, mlVector3D& v) const {
  // The reference must not be parallel to the axis, or the cross product would vanish; with |z| at
  // 0.5 or more, |x| is at most 0.87.
  const mlVector3D reference = std::fabs(m_axis.z) < kCylinderFlatAxis ? mlVectorZ : mlVectorX;
  u = mlVectorCross(m_axis, reference);
  u.NormaliseSafe();
  v = mlVectorCross(m_axis, u);
}

void plCollisionModelCylinderGeneric::GetFilterSphere(mlVector3D& centre, float& radius, const mlVector3D& p0,
                                                      const mlVector3D& p1, float r) {
  centre = (p0 + p1) * 0.5f;
  radius = r + (p1 - p0).Magnitude() * 0.5f;
}

void plCollisionModelCylinderGeneric::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot,
                                                                      const mlVector3D& p0, const mlVector3D& p1,
                                                                      float radius) const {
  float t;
  if (!plCollisionModel::TestSweptSphere(t, p0, p1, radius)) return;
  mlVector3D filterCentre;
  float filterRadius;
  GetFilterSphere(filterCentre, filterRadius, p0, p1, radius);
  mlVector3D u, v;
  GetSnapshotFrame(u, v);
  const mlVector3D top = GetTop();
  const mlVector3D bottom = GetBottom();
  const mlVector3D down = m_axis * -1.0f;
  float cosine = s_triangleAngleIncrement.cosine;
  float sine = s_triangleAngleIncrement.sine;
  mlVector3D r0 = u * m_cylinderRadius;
  mlVector3D r1 = (u * cosine + v * sine) * m_cylinderRadius;
  for (int segment = 0; segment < s_triangleResolution; ++segment) {
    mlVector3D side = r0 + r1;
    side.NormaliseSafe();
    // Each segment offers four triangles, 40 in all. Their corners run so that (second - first) x
    // (third - first) points inwards, against the normal passed along. A false return ends the
    // loop early.
    if (!snapshot.AddTriangleNearSphere(top, top + r1, top + r0, m_axis, filterCentre, filterRadius) ||
        !snapshot.AddTriangleNearSphere(top + r0, top + r1, bottom + r0, side, filterCentre, filterRadius) ||
        !snapshot.AddTriangleNearSphere(top + r1, bottom + r1, bottom + r0, side, filterCentre, filterRadius) ||
        !snapshot.AddTriangleNearSphere(bottom + r0, bottom + r1, bottom, down, filterCentre, filterRadius))
      return;
    // The next segment's edge, turned on by the increment through the angle-sum rule.
    r0 = r1;
    // Held apart because the sine update still needs the old cosine. The first turn gives 0.809 *
    // 0.809 - 0.588 * 0.588 = 0.309, the cosine of 72 degrees.
    const float nextCosine = cosine * s_triangleAngleIncrement.cosine - sine * s_triangleAngleIncrement.sine;
    sine = sine * s_triangleAngleIncrement.cosine + cosine * s_triangleAngleIncrement.sine;
    cosine = nextCosine;
    r1 = (u * cosine + v * sine) * m_cylinderRadius;
  }
}

void plCollisionModelCylinderGeneric::SerialiseData(pkSerialiser& s) {
  plCollisionModel::SerialiseData(s);
  int version = kCylinderDataVersion;
  s.TextFormatting(kCylinderVersionText);
  s.Serialise(version);
  if (s.Input() && version != kCylinderDataVersion) {
    // Data of another version is skipped whole, from inside the version's line: nothing after the block's
    // end belongs to this model.
    s.SeekBlockEnd();
    return;
  }
  s.TextNewLine();
  // The same calls read and write, so they work on copies: when reading, these three members
  // change only after the stream has proved good.
  mlVector3D axis = m_axis;
  float radius = m_cylinderRadius;
  float halfLength = m_halfLength;
  s.TextFormatting(kCylinderAxisText);
  s.Serialise(axis.x).Serialise(axis.y).Serialise(axis.z);
  s.TextFormatting(kAxisCloseText);
  s.TextNewLine();
  SerialiseItem(s, kCylinderRadiusText, radius);
  SerialiseItem(s, kCylinderHalfLengthText, halfLength);
  // A damaged stream ends the read with the model as it was.
  if (!s.Input() || !s.Good()) return;
  // Asks only for a finite axis that is not zero. Nothing here normalises it, so the stored axis
  // must already have unit length.
  plDataCheck(s, plDataCheck_IsValid(axis) && axis.MagnitudeSquared() > 0.0f, kCylinderOwner,
              "axis zero or not finite");
  plDataCheck(s, radius > 0.0f && mlIsValid(radius), kCylinderOwner, "cylinder radius not above 0");
  plDataCheck(s, halfLength > 0.0f && mlIsValid(halfLength), kCylinderOwner, "half length not above 0");
  m_axis = axis;
  m_cylinderRadius = radius;
  m_halfLength = halfLength;
}
