/*
 * Holds a convex polygon in x and y with a vertical span, and answers containment, clipping and
 * nearest-point questions about it. Serialise fills the vertices, and the queries read them
 * without changing them. Each edge runs from a vertex to its successor, the last one closing the
 * loop, and GetPlane, Clip and the boundary search are all built on those edges. Inside looks at x
 * and y alone, so height matters only where a query clamps it to the span.
 */
#include "game/ai/pathfinding/GM_PathfindSectorConvexPolyData.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/maths/UT_Interpolation.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

#include <algorithm>

void gmPathfindSector_ConvexPolyData::Serialise(pkSerialiser& serialiser) {
  serialiser.TextLabel("ZPoint").Serialise(m_zPoint);
  serialiser.TextNewLine();
  serialiser.TextLabel("Height").Serialise(m_height);
  serialiser.TextNewLine();
  std::uint32_t count = static_cast<std::uint32_t>(m_vertices.size());
  serialiser.TextLabel("VertCount").Serialise(count);
  serialiser.TextNewLine();
  if (serialiser.Input()) {
    // Read as the unsigned number it is written as: a count past 2^31 is as damaged as a negative one.
    const int n = gmPathfindFileCheck::CheckCount(serialiser, static_cast<std::int32_t>(count), "polygon VertCount");
    // A closed outline with an interior needs three vertices; with fewer, the edge planes and the
    // inside test enclose no area.
    if (n < 3) gmPathfindFileCheck::Fail(serialiser, "a polygon of fewer than 3 vertices");
    m_vertices.clear();
    // The reservation stops at 64 so that a damaged count cannot ask for a huge block up front;
    // larger polygons still load, the vector growing as vertices arrive.
    m_vertices.reserve(static_cast<std::size_t>(std::min(n, 64)));
    for (int i = 0; i < n; ++i) {
      gmPathfindFileCheck::CheckMore(serialiser, "polygon VertCount");
      mlVector2D v(0.0f, 0.0f);
      serialiser.Serialise(v.x).Serialise(v.y);
      gmPathfindFileCheck::CheckGood(serialiser, "a polygon's vertices");
      m_vertices.push_back(v);
    }
  } else {
    for (mlVector2D& v : m_vertices) serialiser.Serialise(v.x).Serialise(v.y);
  }
}

bool gmPathfindSector_ConvexPolyData::Inside(const mlVector3D& p) const {
  return gmScriptRoutines::PointInsideConvexPoly2D(mlVector2D(p.x, p.y), m_vertices);
}

mlVector3D gmPathfindSector_ConvexPolyData::GetEdgeStart(int i) const {
  const mlVector2D& v = m_vertices[static_cast<std::size_t>(i)];
  return mlVector3D(v.x, v.y, m_zPoint);
}

mlVector3D gmPathfindSector_ConvexPolyData::GetEdgeEnd(int i) const {
  // The modulo closes the outline: with 4 vertices, edge 3 ends at vertex 0. It needs at least one
  // vertex, since the divisor is the vertex count.
  const mlVector2D& v = m_vertices[static_cast<std::size_t>(i + 1) % m_vertices.size()];
  return mlVector3D(v.x, v.y, m_zPoint);
}

// This averages the corners and does not weight by area, so extra vertices along one side draw it
// that way. For a convex outline it still never falls outside.
mlVector2D gmPathfindSector_ConvexPolyData::GetCentroid() const {
  mlVector2D c(0.0f, 0.0f);
  if (m_vertices.empty()) return c;
  for (const mlVector2D& v : m_vertices) {
    c.x += v.x;
    c.y += v.y;
  }
  const float n = static_cast<float>(m_vertices.size());
  return mlVector2D(c.x / n, c.y / n);
}

mlVector4D gmPathfindSector_ConvexPolyData::GetPlane(int edge) const {
  const mlVector3D a = GetEdgeStart(edge);
  const mlVector3D b = GetEdgeEnd(edge);
  mlVector3D c = (a + b) * 0.5f;
  // Raising the midpoint by 1 gives a third point off the edge's line, which makes the plane
  // vertical. The order a, b, c fixes which way the normal faces, so it follows the winding of the
  // vertices.
  c.z += 1.0f;
  return utPlaneIntersectingPoints(a, b, c);
}

bool gmPathfindSector_ConvexPolyData::Clip(const mlVector3D& a, mlVector3D& b) const {
  if (Inside(b)) return false;
  bool changed = false;
  for (int i = 0; i < GetEdgeCount(); ++i) {
    const mlVector3D c = utClosestPointOnPlaneToLineSegment(GetPlane(i), a, b);
    // A cut at a itself would shrink the segment to nothing, so a start lying on an edge does not
    // count as a crossing.
    if (gmPathfindUtils::NearlyEqual(c, a, 0.001f)) continue;
    const mlVector3D d = gmPathfindUtils::ClosestPointOnSegment(a, b, c);
    // The plane is endless, so the cut counts only if it lies on the segment. As b moves, later
    // edges test the shortened piece: in a square of +-1, (0,0) to (3,2) is cut to (1,0.67) by x =
    // 1, and y = 1 then no longer reaches it.
    if (gmPathfindUtils::NearlyEqual(d, c, 0.001f)) {
      b = c;
      changed = true;
    }
  }
  return changed;
}

int gmPathfindSector_ConvexPolyData::GetPointOnBoundaryClosestTo(const mlVector3D& p, mlVector3D& out,
                                                                 bool pullInside) const {
  const float h = std::clamp(p.z, GetSpanMin(), GetSpanMax());
  float best = 3.40282347e+37f;
  int index = 0;
  for (int i = 0; i < GetEdgeCount(); ++i) {
    mlVector3D s = GetEdgeStart(i);
    mlVector3D e = GetEdgeEnd(i);
    s.z = h;
    e.z = h;
    const mlVector3D c = gmPathfindUtils::ClosestPointOnSegment(s, e, p);
    const float d = (c - p).MagnitudeSquared();
    // The strict comparison keeps the earlier edge on a tie, so a point nearest a shared corner
    // reports the lower of the two edge numbers, apart from rounding.
    if (d < best) {
      best = d;
      out = c;
      index = i;
    }
  }
  if (pullInside) {
    const mlVector2D centroid = GetCentroid();
    mlVector3D moved = out;
    utIterpolateDistLimit(out, mlVector3D(centroid.x, centroid.y, 0.0f), 0.005f, moved);
    out = moved;
  }
  return index;
}

mlVector3D gmPathfindSector_ConvexPolyData::GetClosestPointTo(const mlVector3D& p) const {
  if (Inside(p)) return mlVector3D(p.x, p.y, std::clamp(p.z, GetSpanMin(), GetSpanMax()));
  mlVector3D out = p;
  GetPointOnBoundaryClosestTo(p, out, true);
  return out;
}
