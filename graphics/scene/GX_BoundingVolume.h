// The bounding sphere of a scene node or subtree. The radius also encodes the kind: exactly 3.4028235e37
// is infinite (contains everything), any negative radius is zero (contains nothing), the rest are spheres.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlTransform;

enum gxBoundingVolumeType : int {
  gxBoundingVolumeType_Infinite = 0,
  gxBoundingVolumeType_Zero = 1,
  gxBoundingVolumeType_Sphere = 2,
};

// A tenth of the largest float; compared for equality, never by range.
inline constexpr float gxBoundingVolumeInfiniteRadius = 3.4028235e37f;
inline constexpr float gxBoundingVolumeZeroRadius = -1.0f;

class gxBoundingVolume {
 public:
  // Centre (0, 0, 0), zero.
  constexpr gxBoundingVolume() : m_centre(0.0f, 0.0f, 0.0f), m_radius(gxBoundingVolumeZeroRadius) {}
  constexpr gxBoundingVolume(const mlVector3D& centre, float radius) : m_centre(centre), m_radius(radius) {}
  // Centre at the origin; a sphere has radius 0.
  constexpr explicit gxBoundingVolume(gxBoundingVolumeType type)
      : m_centre(0.0f, 0.0f, 0.0f), m_radius(RadiusForType(type)) {}

  static constexpr float RadiusForType(gxBoundingVolumeType type) {
    return type == gxBoundingVolumeType_Infinite ? gxBoundingVolumeInfiniteRadius
           : type == gxBoundingVolumeType_Zero   ? gxBoundingVolumeZeroRadius
                                                 : 0.0f;
  }

  gxBoundingVolumeType GetType() const {
    if (m_radius == gxBoundingVolumeInfiniteRadius) return gxBoundingVolumeType_Infinite;
    return m_radius < 0.0f ? gxBoundingVolumeType_Zero : gxBoundingVolumeType_Sphere;
  }
  bool IsSphere() const { return m_radius >= 0.0f && m_radius != gxBoundingVolumeInfiniteRadius; }
  // Sets the radius only.
  void SetType(gxBoundingVolumeType type);

  const mlVector3D& GetSphereCentre() const { return m_centre; }
  float GetSphereRadius() const { return m_radius; }
  void SetSphereCentre(const mlVector3D& centre) { m_centre = centre; }
  void SetSphereRadius(float radius) { m_radius = radius; }

  // A sphere's radius times the factor; other kinds unchanged.
  void Scale(float factor);
  // A sphere's centre through the transform, its radius times |scale|; other kinds unchanged.
  void Transform(const mlTransform& transform);
  // Grows this volume to enclose both, enlarged by 0.1 % when a new sphere is formed.
  void Merge(const gxBoundingVolume& other);

  bool Contains(const gxBoundingVolume& other) const;
  bool Intersects(const gxBoundingVolume& other) const;
  // Sphere operations: callers check that the volume is a sphere first.
  bool Contains(const mlVector3D& point) const;
  // 0 strictly inside, else the distance from the point to the surface.
  float GetDistanceTo(const mlVector3D& point) const;

  // A sphere around the points: the middle of their box, radius 1 % past the farthest point. No points give
  // a zero volume.
  void GenerateVolume(int count, const mlVector3D* points);
  // A tighter sphere by searching for a better centre; never more than GenerateVolume's radius + 0.001.
  void GenerateVolumeSlow(int count, const mlVector3D* points);

 private:
  mlVector3D m_centre;
  float m_radius;
};

// False only when the centres and radii all differ by less than 1e-5.
bool operator!=(const gxBoundingVolume& a, const gxBoundingVolume& b);

inline constexpr gxBoundingVolume gxSharedBoundingVolumeInfinite(gxBoundingVolumeType_Infinite);
inline constexpr gxBoundingVolume gxSharedBoundingVolumeZero(gxBoundingVolumeType_Zero);
