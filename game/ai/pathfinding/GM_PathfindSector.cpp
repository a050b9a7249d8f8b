/*
 * Answers geometric questions about one map cell and expands it during the A* search. A cell is a
 * box, and where a polygon is present the inside, edge and closest-point queries consult that as
 * well or instead. Bounds and BoundsXY underlie most of the other queries: the methods that pull a
 * point inside test against them, and the line walk uses Bounds to hop between neighbours. The
 * portal list links cells together, both for that walk and for GetSuccessors. Distances are mostly
 * horizontal and often squared, so tolerances appear as squares too.
 */
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/maths/UT_Interpolation.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSectorConvexPolyData.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

#include <algorithm>
#include <cmath>

using gmPathfindUtils::DistanceSquaredXY;

namespace {

// Starting value for the minimum searches; it comes back unchanged when no segment was measured.
constexpr float c_sectorFloatMax = 3.40282347e+37f;

// The point of segment a-b nearest p in the horizontal plane, the segment taken at p's height.
mlVector3D gmSector_ClosestOnSegmentXY(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D fa(a.x, a.y, p.z);
  const mlVector3D fb(b.x, b.y, p.z);
  return gmPathfindUtils::ClosestPointOnSegment(fa, fb, p);
}

}  // namespace

// Defined here because the unique_ptr member needs the complete polygon type, which the header
// only declares.
gmPathfindSector::gmPathfindSector() = default;
gmPathfindSector::~gmPathfindSector() = default;

void gmPathfindSector::Setup(std::uint32_t id, const mlVector3D& min, const mlVector3D& max, std::uint32_t flags) {
  m_id = id;
  m_min = min;
  m_max = max;
  // The polygon flag is cleared along with the polygon, because Serialise uses the flag to decide
  // whether a polygon record follows. SetPolygon sets both again.
  m_flags = flags & ~static_cast<std::uint32_t>(SECTOR_FLAG_CONVEX_POLY);
  m_polygon.reset();
}

void gmPathfindSector::SetPolygon(const std::vector<float>& xy, float zPoint, float height) {
  m_polygon = std::make_unique<gmPathfindSector_ConvexPolyData>();
  // Values are taken as x, y pairs and an odd last value is dropped. The box is not refitted, and
  // since Bounds tests both shapes, any part of the outline outside the box stays out of the
  // sector.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) m_polygon->m_vertices.emplace_back(xy[i], xy[i + 1]);
  m_polygon->m_zPoint = zPoint;
  m_polygon->m_height = height;
  m_flags |= SECTOR_FLAG_CONVEX_POLY;
}

void gmPathfindSector::Initialise() {
  // Start-closed is the stored setting and closed the live state that GetSuccessors checks, so
  // this has to run after the flags are loaded.
  if (IsFlagSet(SECTOR_FLAG_START_CLOSED)) m_flags |= SECTOR_FLAG_CLOSED;
}

void gmPathfindSector::Serialise(pkSerialiser& serialiser, std::uint32_t version) {
  serialiser.BeginBlock("Sector", nullptr);
  serialiser.TextLabel("ID").Serialise(m_id);
  serialiser.TextNewLine().TextNewLine();
  if (serialiser.Input()) {
    // The ID is checked as soon as it is read, before the rest of the record.
    gmPathfindFileCheck::CheckGood(serialiser, "a \"Sector\" record");
    if (m_id >= gmPathfindFileCheck::c_sectorIDLimit)
      gmPathfindFileCheck::Fail(serialiser, "a sector ID of 1632 or more");
  }
  serialiser.TextLabel("Min").Serialise(m_min.x).Serialise(m_min.y).Serialise(m_min.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Max").Serialise(m_max.x).Serialise(m_max.y).Serialise(m_max.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Flags").Serialise(m_flags);
  serialiser.TextNewLine();
  // Records before version 4 carry a terrain cost. It must still be read to keep the following
  // fields in step, but the value is dropped.
  if (version < 4) {
    float terrainCost = 0.0f;
    serialiser.TextLabel("TerrainCost").Serialise(terrainCost);
    serialiser.TextNewLine();
  }
  gmPathfindFileCheck::CheckGood(serialiser, "a \"Sector\" record");
  if (IsFlagSet(SECTOR_FLAG_CONVEX_POLY)) {
    // Reading needs a fresh polygon to fill, while writing uses the one already held.
    if (serialiser.Input()) m_polygon = std::make_unique<gmPathfindSector_ConvexPolyData>();
    if (m_polygon != nullptr) m_polygon->Serialise(serialiser);
  }
  serialiser.TextNewLine().TextNewLine();
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}

// --- inside tests ---

bool gmPathfindSector::Bounds(const mlVector3D& p) const {
  // The limits themselves count as inside. Written as a negated conjunction, the test also rejects
  // a NaN coordinate, for which every comparison is false.
  if (!(p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y && p.z >= m_min.z && p.z <= m_max.z))
    return false;
  return m_polygon == nullptr || m_polygon->Inside(p);
}

bool gmPathfindSector::BoundsXY(const mlVector3D& p) const {
  // Unlike Bounds, the box limits are excluded here and height is ignored.
  if (!(p.x > m_min.x && p.x < m_max.x && p.y > m_min.y && p.y < m_max.y)) return false;
  return m_polygon == nullptr || m_polygon->Inside(p);
}

bool gmPathfindSector::BoundsWithXYRadius(const mlVector3D& p, float r) const {
  return Bounds(p + mlVector3D(r, 0.0f, 0.0f)) && BoundsXY(p - mlVector3D(r, 0.0f, 0.0f)) &&
         BoundsXY(p + mlVector3D(0.0f, r, 0.0f)) && BoundsXY(p - mlVector3D(0.0f, r, 0.0f));
}

bool gmPathfindSector::BoundsWithXYRadiusIgnoringPortals(const mlVector3D& p, float r) const {
  if (!Bounds(p)) return false;
  // The cheap probes settle the common case of a circle well inside. Only a circle that reaches
  // over the boundary needs the slower look at the portals.
  if (BoundsWithXYRadius(p, r)) return true;
  return ClosestNonPortalBoundaryDistanceSquaredXY(p) > r * r;
}

// --- edges ---

int gmPathfindSector::GetEdgeCount() const {
  return m_polygon != nullptr ? m_polygon->GetEdgeCount() : 4;
}

// Box edges are numbered 0 for +x, 1 for -x, 2 for +y and 3 for -y, each at mid height. Each runs
// towards the larger coordinate, so they do not form a loop and their direction says nothing about
// which side is inside. GetEdgeEnd must keep the same numbering.
mlVector3D gmPathfindSector::GetEdgeStart(int edge) const {
  if (m_polygon != nullptr) return m_polygon->GetEdgeStart(edge);
  const float m = (m_min.z + m_max.z) * 0.5f;
  switch (edge) {
    case 0:
      return mlVector3D(m_max.x, m_min.y, m);
    case 2:
      return mlVector3D(m_min.x, m_max.y, m);
    default:
      return mlVector3D(m_min.x, m_min.y, m);
  }
}

mlVector3D gmPathfindSector::GetEdgeEnd(int edge) const {
  if (m_polygon != nullptr) return m_polygon->GetEdgeEnd(edge);
  const float m = (m_min.z + m_max.z) * 0.5f;
  switch (edge) {
    case 1:
      return mlVector3D(m_min.x, m_max.y, m);
    case 3:
      return mlVector3D(m_max.x, m_min.y, m);
    default:
      return mlVector3D(m_max.x, m_max.y, m);
  }
}

// --- closest points ---

mlVector3D gmPathfindSector::GetClosestPointTo(const mlVector3D& p) const {
  if (Bounds(p)) return p;
  if (m_polygon != nullptr) return m_polygon->GetClosestPointTo(p);
  return mlxAlignedBox(m_min, m_max).GetClosestPointOnBox(p);
}

mlVector3D gmPathfindSector::ApproxPosition() const {
  if (m_polygon != nullptr) {
    const mlVector2D c = m_polygon->GetCentroid();
    // The height comes from the polygon's own z point, not from the middle of the box.
    return mlVector3D(c.x, c.y, m_polygon->m_zPoint);
  }
  return (m_min + m_max) * 0.5f;
}

void gmPathfindSector::Capture(mlVector3D& p) const {
  if (Bounds(p)) return;
  if (m_polygon != nullptr) {
    mlVector3D c = p;
    m_polygon->GetPointOnBoundaryClosestTo(p, c, true);
    const mlVector2D centroid = m_polygon->GetCentroid();
    mlVector3D moved = c;
    // The boundary point is drawn towards the centroid, with 0.5 as the distance limit, so that
    // the result does not sit on the edge itself.
    utIterpolateDistLimit(c, mlVector3D(centroid.x, centroid.y, m_polygon->m_zPoint), 0.5f, moved);
    p = moved;
    p.z = m_polygon->m_zPoint;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // The inset is a tenth of the box's extent on that axis, at most 0.5: an extent of 4 gives 0.4
    // and one of 20 gives 0.5. Axes already within range keep their value.
    const float margin = std::min((m_max[i] - m_min[i]) / 10.0f, 0.5f);
    if (p[i] < m_min[i])
      p[i] = m_min[i] + margin;
    else if (p[i] > m_max[i])
      p[i] = m_max[i] - margin;
  }
}

bool gmPathfindSector::Clip(const mlVector3D& a, mlVector3D& b) const {
  // An end point already inside is left alone and reported as not clipped.
  if (Bounds(b)) return false;
  if (m_polygon != nullptr) return m_polygon->Clip(a, b);
  float t = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (b[i] < m_min[i])
      gmPathfindUtils::ClipT(t, m_min[i], a[i], b[i]);
    else if (b[i] > m_max[i])
      gmPathfindUtils::ClipT(t, m_max[i], a[i], b[i]);
  }
  // One factor for all three axes keeps the shortened end on the line from a to b.
  b = a + (b - a) * t;
  return t < 1.0f;
}

bool gmPathfindSector::ClipRelative(const mlVector3D& a, mlVector3D& d) const {
  // Clip works on end points, so the displacement is turned into one and back again.
  mlVector3D b = a + d;
  const bool clipped = Clip(a, b);
  d = b - a;
  return clipped;
}

// Bisects the line from a, which should be inside, towards b. Six halvings place the result within
// 1/64 of the line's length of the crossing. With the boundary at 0.3, the passing probes are
// 0.25, 0.28125 and 0.296875, and the last is used.
mlVector3D gmPathfindSector::MovePointInside(const mlVector3D& a, const mlVector3D& b) const {
  float low = 0.0f;
  float high = 1.0f;
  float t = 0.5f;
  for (int i = 0; i < 6; ++i) {
    const mlVector3D q = a + (b - a) * t;
    // A probe on the boundary itself does not count: where the sector's edge is the map's outer edge, the map
    // finds no sector under such a point, and a destination there could never be searched for.
    if (Bounds(q) && BoundsXY(q))
      low = t;
    else
      high = t;
    t = (low + high) * 0.5f;
  }
  // Uses the last fraction that passed rather than the midpoint, so the result is a tested point,
  // or a itself if no probe passed.
  return a + (b - a) * low;
}

mlVector3D gmPathfindSector::MovePointInside2(const mlVector3D& a, const mlVector3D& b) const {
  mlVector3D q = b;
  mlVector3D s, e;
  // Starting from the nearest point on the crossed edge lets the result slide along the edge
  // towards b, where MovePointInside would stop at the crossing.
  if (GetCrossingEdge(a, b, s, e)) q = gmPathfindUtils::ClosestPointOnSegment(s, e, b);
  mlVector3D dir = ApproxPosition() - q;
  dir.NormaliseSafe();
  for (int failures = 0;;) {
    if (BoundsXY(q)) return q;
    // Allows eleven tests with ten nudges between them, 0.025 in all, towards the middle of the
    // sector. After that the bisection takes over.
    if (++failures == 11) break;
    q += dir * 0.0025f;
  }
  return MovePointInside(a, b);
}

bool gmPathfindSector::GetCrossingEdge(const mlVector3D& p, const mlVector3D& q, mlVector3D& s, mlVector3D& e) const {
  const int n = GetEdgeCount();
  for (int i = 0; i < n; ++i) {
    s = GetEdgeStart(i);
    e = GetEdgeEnd(i);
    // The first edge in numbering order that has p and q on different sides is returned. On a
    // false result s and e still hold the last edge tried, so callers must check the return value.
    if (utSideOfLineSegment2D(p, s, e) != utSideOfLineSegment2D(q, s, e)) return true;
  }
  return false;
}

void gmPathfindSector::GetEdgeSegmentsExcludingPortal(int edge, const gmPathfindPortalBase* portal,
                                                      EdgeSegmentResult& result) const {
  if (portal == nullptr) {
    result.count = 1;
    result.start[0] = GetEdgeStart(edge);
    result.end[0] = GetEdgeEnd(edge);
    return;
  }
  GetSegmentsExcludingPortal(GetEdgeStart(edge), GetEdgeEnd(edge), portal, result);
}

void gmPathfindSector::GetSegmentsExcludingPortal(const mlVector3D& a, const mlVector3D& b,
                                                  const gmPathfindPortalBase* portal, EdgeSegmentResult& result) const {
  const float m = (m_min.z + m_max.z) * 0.5f;
  mlVector3D c = portal->GetPosition(0);
  c.z = m;
  const mlVector3D q = gmPathfindUtils::ClosestPointOnSegment(a, b, c);
  // The limit is 0.05 squared. A portal whose centre is at least that far from the edge does not
  // lie on it, and the edge stays whole.
  if (DistanceSquaredXY(c, q) >= 0.0025f) {
    result.count = 1;
    result.start[0] = a;
    result.end[0] = b;
    return;
  }
  result.count = 0;
  mlVector3D p0, p1;
  portal->GetLineSegment(this, p0, p1);
  p0.z = m;
  p1.z = m;
  // These are the portal points nearest each end of the edge, and each piece runs outwards from
  // one of them. An edge from x = 0 to 10 with a portal from 4 to 6 gives the pieces 4 to 0 and 6
  // to 10.
  const mlVector3D x1 = gmScriptRoutines::ClosestPoint2D(a, p0, p1);
  const mlVector3D x2 = gmScriptRoutines::ClosestPoint2D(b, p0, p1);
  // Remainders of 0.05 or less are dropped, so a portal that fills the edge leaves a count of
  // zero.
  if (DistanceSquaredXY(x1, a) > 0.0025f) {
    result.start[result.count] = x1;
    result.end[result.count] = a;
    ++result.count;
  }
  if (DistanceSquaredXY(x2, b) > 0.0025f) {
    result.start[result.count] = x2;
    result.end[result.count] = b;
    ++result.count;
  }
}

gmPathfindPortalBase* gmPathfindSector::GetNonJumpPortal(const mlVector3D& p) const {
  for (gmPathfindPortalBase* portal : m_portals) {
    if (portal->GetType() == gmPathfindPortalBase::Type_Jump) continue;
    mlVector3D a, b;
    portal->GetLineSegment(this, a, b);
    // The tolerance is 0.005 squared, so p must lie practically on the portal. The first match in
    // list order is returned.
    if (DistanceSquaredXY(p, gmSector_ClosestOnSegmentXY(a, b, p)) < 2.5e-5f) return portal;
  }
  return nullptr;
}

float gmPathfindSector::ClosestBoundaryDistanceXY(const mlVector3D& p) const {
  if (m_polygon != nullptr) {
    mlVector3D c = p;
    m_polygon->GetPointOnBoundaryClosestTo(p, c, true);
    return std::sqrt(DistanceSquaredXY(p, c));
  }
  // Inside the box all four differences are positive and the smallest is the nearest side. Beyond
  // one side its difference turns negative, so a point 3 past the maximum x gives -3 and the
  // result is 3.
  return std::fabs(std::min({p.x - m_min.x, m_max.x - p.x, p.y - m_min.y, m_max.y - p.y}));
}

float gmPathfindSector::ClosestNonPortalBoundaryDistanceSquaredXY(const mlVector3D& p) const {
  mlVector3D c = p;
  if (m_polygon != nullptr)
    m_polygon->GetPointOnBoundaryClosestTo(p, c, false);
  else
    c = mlxAlignedBox(m_min, m_max).GetClosestPointOnBox(p);
  bool onPortal = false;
  for (const gmPathfindPortalBase* portal : m_portals) {
    if (portal->GetType() == gmPathfindPortalBase::Type_Jump) continue;
    mlVector3D a, b;
    portal->GetLineSegment(this, a, b);
    if (DistanceSquaredXY(c, gmSector_ClosestOnSegmentXY(a, b, c)) < 2.5e-5f) {
      onPortal = true;
      break;
    }
  }
  if (!onPortal) return DistanceSquaredXY(p, c);
  float best = c_sectorFloatMax;
  for (const gmPathfindPortalBase* portal : m_portals) {
    if (portal->GetType() == gmPathfindPortalBase::Type_Jump) continue;
    mlVector3D a, b;
    portal->GetLineSegment(this, a, b);
    best = std::min(best, DistanceSquaredXY(p, gmSector_ClosestOnSegmentXY(a, b, p)));
  }
  return best;
}

float gmPathfindSector::ClosestBoundaryDistanceSquaredXY_WithinArc(const mlVector3D& p, const mlVector3D& centre,
                                                                   const mlVector3D& a, const mlVector3D& b,
                                                                   mlVector3D& out,
                                                                   const gmPathfindPortalBase* portal) const {
  mlVector3D da = a - centre;
  mlVector3D db = b - centre;
  da.NormaliseSafe();
  db.NormaliseSafe();
  // The directions are stretched to 1000 units so that the arc's sides reach past the sector's
  // edges.
  const mlVector3D rayA = centre + da * 1000.0f;
  const mlVector3D rayB = centre + db * 1000.0f;
  float best = c_sectorFloatMax;
  for (int i = 0; i < GetEdgeCount(); ++i) {
    EdgeSegmentResult pieces;
    // Cutting the given portal out keeps its opening from counting as boundary; with a null portal
    // the edges stay whole.
    GetEdgeSegmentsExcludingPortal(i, portal, pieces);
    for (int k = 0; k < pieces.count; ++k) {
      mlVector3D s = pieces.start[k];
      mlVector3D e = pieces.end[k];
      if (!gmScriptRoutines::GetLineSegmentWithinArc(centre, rayA, rayB, s, e)) continue;
      const mlVector3D q = gmSector_ClosestOnSegmentXY(s, e, p);
      const float d = DistanceSquaredXY(q, p);
      if (d < best) {
        best = d;
        out = q;
      }
    }
  }
  // If no piece lies within the arc, the result is c_sectorFloatMax and only the height of out has
  // been set, so check the distance before using the point.
  out.z = p.z;
  return best;
}

bool gmPathfindSector::StraightLineBetweenPointsExists(const mlVector3D& a, const mlVector3D& b) const {
  const gmPathfindSector* s = this;
  for (int i = 0; i <= 20; ++i) {
    const mlVector3D q = a + (b - a) * (static_cast<float>(i) / 20.0f);
    if (s->Bounds(q)) continue;
    const gmPathfindSector* next = nullptr;
    // Only direct neighbours of the current sector are tried, so the walk can enter at most one
    // new sector per sample. Portal type and sector flags play no part.
    for (const gmPathfindPortalBase* portal : s->m_portals) {
      const gmPathfindSector* other = portal->GetOtherSector(s);
      if (other != nullptr && other->Bounds(q)) {
        next = other;
        break;
      }
    }
    if (next == nullptr) return false;
    s = next;
  }
  return true;
}

bool gmPathfindSector::FindGround(mlVector3D& p) const {
  gmHeightMapResultHelper helper;
  // The probe starts at the top of the sector's box, whatever the height of p.
  gmScriptRoutines::GetHeightAboveGround(mlVector3D(p.x, p.y, m_max.z), &helper, 0.0f, mlVector3D(0.0f, 0.0f, 1.0f),
                                         0.0f, false, 0);
  // Ground at or below the sector's floor is refused, and p is left unchanged on failure.
  if (!helper.found || !(helper.groundHeight > m_min.z)) return false;
  p.z = helper.groundHeight;
  return true;
}

// --- the A* node ---

float gmPathfindSector::GetCost(const gmPathfindSector* other, const mlVector3D& goal) const {
  // Measures between the points of the two sectors nearest the goal, not between their centres.
  // With sectors spanning x from 0 to 10 and 10 to 20 and the goal level with them at x = 30,
  // those points are at 10 and 20 and the cost is 10.
  return std::sqrt(DistanceSquaredXY(GetClosestPointTo(goal), other->GetClosestPointTo(goal)));
}

float gmPathfindSector::GoalDistanceEstimate(const mlVector3D& goal) const {
  // Zero once the goal lies within the sector; height is ignored, as in GetCost.
  return std::sqrt(DistanceSquaredXY(GetClosestPointTo(goal), goal));
}

bool gmPathfindSector::GetSuccessors(const gmPathfindSector* parent, gmAStarSearch* search) const {
  bool ok = true;
  for (gmPathfindPortalBase* portal : m_portals) {
    // Skips every portal leading straight back to the sector the search came from.
    if (parent != nullptr && portal->ConnectSectors(this, parent)) continue;
    gmPathfindSector* other = portal->GetOtherSector(this);
    // Either flag alone keeps the search out.
    if (other == nullptr || other->IsFlagSet(SECTOR_FLAG_CLOSED | SECTOR_FLAG_NO_ENTRY)) continue;
    if (!search->GetCondition().Check(other, portal)) continue;
    // A refused successor does not stop the loop; the remaining neighbours are still offered and
    // the failure is reported at the end.
    if (!search->AddSuccessor(other)) ok = false;
  }
  return ok;
}
