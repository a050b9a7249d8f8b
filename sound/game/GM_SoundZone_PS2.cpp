/*
 * Builds an oriented box's six face planes and bounding sphere, then tests points against them.
 * Initialise must run before the point queries, because it fills the geometry they read.
 * HowFarInThreshold produces the depth that OcclusionFactor takes, with -1 standing for no band.
 */
#include "sound/game/GM_SoundZone_PS2.h"

#include "foundation/maths/ML_Matrix3x4.h"

#include <cmath>

gmSoundZone_PS2::gmSoundZone_PS2()
    : m_boundingRadiusSquared(0.0f),
      m_boundingRadius(0.0f),
      m_boxRadii(mlVector3DZero),
      m_volume(0.0f),
      m_centre(mlVector3DZero),
      m_orientation(mlQuaternionIdentity),
      m_planes(),
      m_thresholdThickness(0.0f),
      m_zoneType(0),
      m_occlusionMultiplier(1.0f),
      m_wetMix(0.0f),
      m_dryMix(1.0f),
      m_returnLevel(0.0f),
      m_presetType(0),
      m_zoneID(-1) {}

void gmSoundZone_PS2::Initialise(const mlVector3D& position, const mlVector3D& radii, const mlQuaternion& orientation) {
  m_centre = position;
  m_boxRadii = radii;
  m_orientation = orientation;
  // The half diagonal reaches the corners, so the sphere test in IsInside rejects no point of the
  // box: radii 3, 4, 12 give 13.
  m_boundingRadius = radii.Magnitude();
  m_boundingRadiusSquared = m_boundingRadius * m_boundingRadius;
  // Rows 0 to 2 are the box's axes in world space.
  const mlMatrix3x4 axes(orientation);
  const mlVector3D rows[3] = {axes.row0, axes.row1, axes.row2};
  const mlVector3D corner = position + rows[0] * radii.x + rows[1] * radii.y + rows[2] * radii.z;
  for (int i = 0; i < 3; ++i) {
    const mlVector3D normal(rows[i].x, rows[i].y, rows[i].z);
    // The corner lies on all three positive faces, so it gives each one's distance. With the
    // centre at 10 along an axis and a radius of 2, this is 12 and the opposite face gets 4 - 12 =
    // -8.
    const float distance = normal * corner;
    m_planes[i] = Plane{normal, distance};
    // The opposite face, through the corner at -radii.
    m_planes[i + 3] = Plane{normal * -1.0f, 2.0f * radii[i] - distance};
  }
  m_volume = 8.0f * radii.x * radii.y * radii.z;
}

bool gmSoundZone_PS2::IsInside(const mlVector3D& point) const {
  if ((point - m_centre).MagnitudeSquared() > m_boundingRadiusSquared) return false;
  for (const Plane& plane : m_planes)
    if (plane.normal * point > plane.distance) return false;
  return true;
}

float gmSoundZone_PS2::HowFarInThreshold(const mlVector3D& point) const {
  if (m_thresholdThickness < kMinimumThickness) return -1.0f;
  float depth = 1.0f;
  for (int i = 0; i < kBottomPlane; ++i) {
    const float inside = m_planes[i].distance - m_planes[i].normal * point;
    if (inside < 0.0f) continue;
    const float f = inside / m_thresholdThickness;
    // The nearest wall wins: with a thickness of 2, walls 0.5 and 1.5 away give 0.25.
    if (f <= 1.0f && f < depth) depth = f;
  }
  return depth < 1.0f ? depth : -1.0f;
}

float gmSoundZone_PS2::OcclusionFactor(float depth) const {
  if (!Has(ZoneType_Occlusion)) return 1.0f;
  if (depth < 0.0f) return m_occlusionMultiplier;
  // A multiplier of 0.4 at depth 0.5 gives 0.7.
  return 1.0f + (m_occlusionMultiplier - 1.0f) * depth;
}
