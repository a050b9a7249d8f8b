/*
 * Models a portal opening as a straight segment, held as its centre and the half-length vector
 * from the centre to one end. The queries for a path position build the vertical plane through the
 * opening from GetNormal, find the relevant point on that plane, and pass it to ClosestPointTo,
 * which keeps the answer between the two ends.
 */
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/UT_Geometry.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

// A ray along +x gives (0, -1, 0); reversing the ray reverses the normal.
mlVector3D gmPathfindPortal_NonAligned::GetNormal() const {
  mlVector3D r = m_ray;
  r.NormaliseSafe();
  return mlVectorCross(r, mlVector3D(0.0f, 0.0f, 1.0f));
}

bool gmPathfindPortal_NonAligned::GetLineSegment(const gmPathfindSector*, mlVector3D& a, mlVector3D& b) const {
  a = m_position - m_ray;
  b = m_position + m_ray;
  return true;
}

mlVector3D gmPathfindPortal_NonAligned::ClosestPointTo(const mlVector3D& p) const {
  return gmPathfindUtils::ClosestPointOnSegment(m_position - m_ray, m_position + m_ray, p);
}

mlVector3D gmPathfindPortal_NonAligned::GetProcessedPathPosition(const mlVector3D& from) {
  const mlVector3D n = GetNormal();
  // The fourth component is the dot product of the normal and a point on the plane.
  const mlVector4D plane(n.x, n.y, n.z, n * m_position);
  return ClosestPointTo(utClosestPointOnPlaneToPoint(plane, from));
}

mlVector3D gmPathfindPortal_NonAligned::GetProcessedPathPosition(const mlVector3D& from, const mlVector3D& to) {
  const mlVector3D n = GetNormal();
  const mlVector4D plane(n.x, n.y, n.z, n * m_position);
  return ClosestPointTo(utClosestPointOnPlaneToLineSegment(plane, from, to));
}

void gmPathfindPortal_NonAligned::Serialise(pkSerialiser& serialiser) {
  // Direction is derived from the ray, so a value read from a record goes into this local and is
  // dropped; only position and ray are kept.
  mlVector3D direction = GetNormal();
  serialiser.BeginBlock("Portal_NonAligned", nullptr);
  serialiser.TextLabel("Position").Serialise(m_position.x).Serialise(m_position.y).Serialise(m_position.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Direction").Serialise(direction.x).Serialise(direction.y).Serialise(direction.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Ray").Serialise(m_ray.x).Serialise(m_ray.y).Serialise(m_ray.z);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "a \"Portal_NonAligned\" record");
  SerialiseSectors(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}
