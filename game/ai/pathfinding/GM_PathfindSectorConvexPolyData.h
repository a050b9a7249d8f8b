// The convex outline that narrows a sector's box in the horizontal plane, with its vertical centre and
// extent.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

#include <vector>

class pkSerialiser;

class gmPathfindSector_ConvexPolyData {
 public:
  void Serialise(pkSerialiser& serialiser);

  // The vertical plane through edge i; the zero plane for an edge of no length.
  mlVector4D GetPlane(int edge) const;
  // Shortens a-b to where it leaves the outline; false (b unchanged) when b is inside.
  bool Clip(const mlVector3D& a, mlVector3D& b) const;
  // Inside the outline: p with its height held to the span; else the nearest boundary point pulled inside.
  mlVector3D GetClosestPointTo(const mlVector3D& p) const;
  // The boundary point nearest p (its height held to the span), optionally pulled 0.005 towards the
  // centroid; returns the edge it lies on.
  int GetPointOnBoundaryClosestTo(const mlVector3D& p, mlVector3D& out, bool pullInside) const;

  bool Inside(const mlVector3D& p) const;
  int GetEdgeCount() const { return static_cast<int>(m_vertices.size()); }
  // Edge i from vertex i to vertex i + 1, at height ZPoint.
  mlVector3D GetEdgeStart(int i) const;
  mlVector3D GetEdgeEnd(int i) const;
  // (average vertex x, average vertex y).
  mlVector2D GetCentroid() const;
  float GetSpanMin() const { return m_zPoint - m_height * 0.5f; }
  float GetSpanMax() const { return m_zPoint + m_height * 0.5f; }

  std::vector<mlVector2D> m_vertices;
  float m_zPoint = 0.0f;
  float m_height = 0.0f;
};
