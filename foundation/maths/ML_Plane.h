// A plane n.p = d: the normal in x, y, z and the distance in the fourth lane of one quadword. The positive
// side, n.p - d >= 0, is the inside for every volume test.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

class mlTransform;

class mlxPlane {
 public:
  mlxPlane() = default;
  constexpr mlxPlane(const mlVector3D& normal, float distance) : m_plane(normal.x, normal.y, normal.z, distance) {}
  // The plane through three points, its normal (p1 - p0) x (p2 - p0) normalised (no guard for collinear points).
  mlxPlane(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2);

  void Set(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2);
  void Set(const mlVector3D& normal, float distance) { m_plane = mlVector4D(normal.x, normal.y, normal.z, distance); }

  mlVector3D GetNormal() const { return mlVector3D(m_plane.x, m_plane.y, m_plane.z); }
  float GetDistance() const { return m_plane.w; }
  // n.p - d: positive inside.
  float SignedDistance(const mlVector3D& p) const {
    return m_plane.x * p.x + m_plane.y * p.y + m_plane.z * p.z - m_plane.w;
  }

  // The point n*d through TransformPoint, the normal through TransformVector (scaled, not renormalised).
  void TransformInSitu(const mlTransform& transform);

 private:
  mlVector4D m_plane;
};

static_assert(sizeof(mlxPlane) == 16);

inline constexpr mlxPlane mlxPlaneXY(mlVectorZ, 0.0f);
inline constexpr mlxPlane mlxPlaneXZ(mlVectorY, 0.0f);
inline constexpr mlxPlane mlxPlaneYZ(mlVectorX, 0.0f);
