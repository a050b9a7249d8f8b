/*
 * Implements the sphere arithmetic behind bounding volumes: moving, merging, testing and fitting
 * them to points. Since the radius also carries the kind, operations that compute with it first
 * sort out the infinite and zero kinds or rely on the caller to have done so. Merge is built on
 * the containment test and forms a new sphere only when neither volume encloses the other. The
 * slow fit starts from the quick fit's result and searches around its centre for a smaller sphere.
 */
#include "graphics/scene/GX_BoundingVolume.h"

#include "foundation/maths/ML_Transform.h"

#include <cmath>

namespace {

// Merge: a distance of exactly 0 between the centres is taken as this.
constexpr float kMergeMinimumDistance = 1e-6f;
// Merge: a new sphere is enlarged by 0.1 %.
constexpr float kMergeEnlargement = 1.001f;
// GenerateVolume: the radius reaches 1 % past the farthest point.
constexpr float kGenerateEnlargement = 1.01f;
// GenerateVolumeSlow: first step when the quick radius is 0, the step's shrink factor, the improving passes
// (counted in twos) after which it shrinks anyway, the smallest step searched and the final margin.
constexpr float kSlowDefaultStep = 50.0f;
constexpr float kSlowStepShrink = 2.0f / 3.0f;
// Each improving pass adds 2, so the 51st in a row reaches 102 and forces a smaller step.
constexpr int kSlowCounterLimit = 101;
constexpr float kSlowMinimumStep = 0.01f;
constexpr float kSlowMargin = 0.001f;
// operator!=: components closer than this are equal.
constexpr float kVolumeEqualTolerance = 1e-5f;

}  // namespace

// The former radius is lost: choosing the sphere kind leaves a radius of 0, while the centre stays
// as it was.
void gxBoundingVolume::SetType(gxBoundingVolumeType type) {
  m_radius = RadiusForType(type);
}

// The factor should not be negative, since a negative radius would turn the sphere into the zero
// kind. Transform takes the absolute scale for the same reason.
void gxBoundingVolume::Scale(float factor) {
  if (IsSphere()) m_radius *= factor;
}

void gxBoundingVolume::Transform(const mlTransform& transform) {
  // An infinite radius is recognised by exact equality, so scaling it would turn it into an
  // ordinary, very large sphere.
  if (!IsSphere()) return;
  m_centre = transform.TransformPoint(m_centre);
  m_radius *= std::fabs(transform.GetScale());
}

void gxBoundingVolume::Merge(const gxBoundingVolume& other) {
  if (GetType() == gxBoundingVolumeType_Zero) {
    *this = other;
    return;
  }
  // These two tests also settle the infinite and zero kinds, so the arithmetic further down works
  // on two real spheres, neither inside the other.
  if (Contains(other)) return;
  if (other.Contains(*this)) {
    *this = other;
    return;
  }
  if (other.GetType() == gxBoundingVolumeType_Zero) return;
  float d = mlDistanceBetween(m_centre, other.m_centre);
  if (d == 0.0f) d = kMergeMinimumDistance;
  // The new sphere spans both far sides along the line of centres. With centres 10 apart and radii
  // 2 and 4, t = 0.5 * (10 + 4 - 2) / 10 = 0.6 and the radius is 0.5 * 16 = 8, enlarged to 8.008.
  // The enlargement builds up over repeated merges that form new spheres.
  const float t = 0.5f * (d + other.m_radius - m_radius) / d;
  m_centre = mlInterpolate(t, m_centre, other.m_centre);
  m_radius = 0.5f * (d + m_radius + other.m_radius) * kMergeEnlargement;
}

// The order of the tests decides the mixed cases: infinite contains infinite, and zero is
// contained in everything, even in another zero volume.
bool gxBoundingVolume::Contains(const gxBoundingVolume& other) const {
  const gxBoundingVolumeType type = GetType();
  const gxBoundingVolumeType otherType = other.GetType();
  if (type == gxBoundingVolumeType_Infinite) return true;
  if (otherType == gxBoundingVolumeType_Zero) return true;
  if (type == gxBoundingVolumeType_Zero) return false;
  if (otherType == gxBoundingVolumeType_Infinite) return false;
  const float d = m_radius - other.m_radius;
  // Needed before squaring, which loses the sign: radii 2 and 5 give -3, whose square 9 would let
  // the smaller sphere contain the larger.
  if (d < 0.0f) return false;
  return (m_centre - other.m_centre).MagnitudeSquared() <= d * d;
}

// Zero is tested before infinite, so an infinite volume does not intersect a zero one. Spheres
// that just touch do intersect.
bool gxBoundingVolume::Intersects(const gxBoundingVolume& other) const {
  if (GetType() == gxBoundingVolumeType_Zero) return false;
  if (other.GetType() == gxBoundingVolumeType_Zero) return false;
  if (GetType() == gxBoundingVolumeType_Infinite) return true;
  if (other.GetType() == gxBoundingVolumeType_Infinite) return true;
  const float reach = m_radius + other.m_radius;
  return (m_centre - other.m_centre).MagnitudeSquared() <= reach * reach;
}

bool gxBoundingVolume::Contains(const mlVector3D& point) const {
  // Squaring would make a zero volume's radius of -1 act like a sphere of radius 1, hence the
  // caller's check of the kind.
  return (point - m_centre).MagnitudeSquared() <= m_radius * m_radius;
}

float gxBoundingVolume::GetDistanceTo(const mlVector3D& point) const {
  const float squared = (point - m_centre).MagnitudeSquared();
  if (squared < m_radius * m_radius) return 0.0f;
  return std::sqrt(squared) - m_radius;
}

void gxBoundingVolume::GenerateVolume(int count, const mlVector3D* points) {
  if (count <= 0) {
    *this = gxSharedBoundingVolumeZero;
    return;
  }
  // The box starts inside out, so the first point replaces both corners.
  mlVector3D lower(gxBoundingVolumeInfiniteRadius, gxBoundingVolumeInfiniteRadius, gxBoundingVolumeInfiniteRadius);
  mlVector3D upper(-gxBoundingVolumeInfiniteRadius, -gxBoundingVolumeInfiniteRadius, -gxBoundingVolumeInfiniteRadius);
  for (int i = 0; i < count; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      lower[axis] = std::fmin(lower[axis], points[i][axis]);
      upper[axis] = std::fmax(upper[axis], points[i][axis]);
    }
  }
  // A second pass is needed because the radius depends on the finished centre. Points at x = 0 and
  // x = 10 give centre 5 and radius 5.05; a single point gives a sphere of radius 0.
  m_centre = mlInterpolate(0.5f, lower, upper);
  float largestSquared = 0.0f;
  for (int i = 0; i < count; ++i) largestSquared = std::fmax(largestSquared, (points[i] - m_centre).MagnitudeSquared());
  m_radius = std::sqrt(largestSquared) * kGenerateEnlargement;
}

void gxBoundingVolume::GenerateVolumeSlow(int count, const mlVector3D* points) {
  GenerateVolume(count, points);
  if (count < 2) return;
  mlVector3D centre = m_centre;
  float radius = m_radius;
  float bestSquared = radius * radius;
  float step = radius * 0.5f;
  // The quick radius is 0 when all points coincide. No candidate can then improve on it, and the
  // result is that point with just the final margin as radius.
  if (step <= 0.0f) step = kSlowDefaultStep;
  int counter = 0;
  do {
    bool improved = false;
    mlVector3D bestCentre = centre;
    // Tries the 26 neighbours of the current centre, one step away along each combination of axes.
    // The centre moves only after the whole pass, so all candidates are measured from the same
    // place.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          if (dx == 0 && dy == 0 && dz == 0) continue;
          const mlVector3D candidate = centre + mlVector3D(dx * step, dy * step, dz * step);
          float largest = 0.0f;
          int i = 0;
          for (; i < count; ++i) {
            const float squared = (points[i] - candidate).MagnitudeSquared();
            // A candidate is dropped at its first point that is no nearer than the best radius so
            // far. That bound tightens within the pass, so the last candidate accepted is the best
            // one.
            if (squared >= bestSquared) break;
            largest = std::fmax(largest, squared);
          }
          if (i < count) continue;
          bestSquared = largest;
          bestCentre = candidate;
          improved = true;
        }
      }
    }
    if (improved) {
      centre = bestCentre;
      radius = std::sqrt(bestSquared);
      counter += 2;
      if (counter >= kSlowCounterLimit) {
        step *= kSlowStepShrink;
        counter = 0;
      }
    } else {
      step *= kSlowStepShrink;
      counter = 0;
    }
  } while (step > kSlowMinimumStep);
  m_centre = centre;
  m_radius = radius + kSlowMargin;
}

// Compares numbers, not kinds: two zero volumes with different centres count as different. A NaN
// in either volume also makes them different, because every comparison with it fails.
bool operator!=(const gxBoundingVolume& a, const gxBoundingVolume& b) {
  const mlVector3D& ca = a.GetSphereCentre();
  const mlVector3D& cb = b.GetSphereCentre();
  const bool equal = std::fabs(ca.x - cb.x) < kVolumeEqualTolerance && std::fabs(ca.y - cb.y) < kVolumeEqualTolerance &&
                     std::fabs(ca.z - cb.z) < kVolumeEqualTolerance &&
                     std::fabs(a.GetSphereRadius() - b.GetSphereRadius()) < kVolumeEqualTolerance;
  return !equal;
}
