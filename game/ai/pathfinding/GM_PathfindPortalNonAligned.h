// A portal in any horizontal direction: its ends are position - ray and position + ray.
#pragma once
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"

// Stores the opening as a centre and a half-length vector, from which the ends, width and normal
// are worked out on demand. The ray's length therefore matters, and it must not be normalised.
class gmPathfindPortal_NonAligned : public gmPathfindPortalBase {
 public:
  gmPathfindPortal_NonAligned() = default;
  gmPathfindPortal_NonAligned(const mlVector3D& position, const mlVector3D& ray) : m_position(position), m_ray(ray) {}

  // Both sides share the one centre, so the side argument is ignored.
  mlVector3D GetPosition(int) const override { return m_position; }
  int GetType() const override { return Type_NonAligned; }
  mlVector3D GetProcessedPathPosition(const mlVector3D& from) override;
  mlVector3D GetProcessedPathPosition(const mlVector3D& from, const mlVector3D& to) override;
  void Serialise(pkSerialiser& serialiser) override;
  mlVector3D ClosestPointTo(const mlVector3D& p) const override;
  // The ray covers half the opening, hence the doubling: a ray of (3, 4, 0) gives 6, 8, 0 and a
  // squared width of 100.
  float GetWidthSquared() const override { return (m_ray * 2.0f).MagnitudeSquared(); }
  bool GetLineSegment(const gmPathfindSector* sector, mlVector3D& a, mlVector3D& b) const override;

  const mlVector3D& GetRay() const { return m_ray; }

 private:
  // The horizontal normal: normalise(ray) x z.
  mlVector3D GetNormal() const;

  mlVector3D m_position = mlVector3DZero;
  mlVector3D m_ray = mlVector3DZero;
};
