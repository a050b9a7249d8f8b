// One walkable cell of the navigation map: an axis-aligned box, optionally narrowed to a convex polygon in
// the horizontal plane, with flags that say whether searches may enter it and the portals that join it to
// its neighbours. It answers the geometric questions movement asks of one cell and is the node of the A*
// search.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

class gmAStarSearch;
class gmPathfindPortalBase;
class gmPathfindSector_ConvexPolyData;
class pkSerialiser;

class gmPathfindSector {
 public:
  enum SECTOR_FLAG : std::uint32_t {
    SECTOR_FLAG_CLOSED = 0x04,
    SECTOR_FLAG_START_CLOSED = 0x08,
    SECTOR_FLAG_CONVEX_POLY = 0x10,
    SECTOR_FLAG_ECO = 0x20,
    SECTOR_FLAG_RESTRICTED = 0x40,
    SECTOR_FLAG_NO_ENTRY = 0x80,
  };

  // Up to two pieces of an edge: piece k runs from start[k] to end[k].
  struct EdgeSegmentResult {
    int count = 0;
    mlVector3D start[2] = {mlVector3DZero, mlVector3DZero};
    mlVector3D end[2] = {mlVector3DZero, mlVector3DZero};
  };

  gmPathfindSector();
  ~gmPathfindSector();
  gmPathfindSector(const gmPathfindSector&) = delete;
  gmPathfindSector& operator=(const gmPathfindSector&) = delete;

  // A box-only sector (tools and tests build maps this way).
  void Setup(std::uint32_t id, const mlVector3D& min, const mlVector3D& max, std::uint32_t flags);
  // Gives the sector an outline (and the polygon flag).
  void SetPolygon(const std::vector<float>& xy, float zPoint, float height);

  bool IsFlagSet(std::uint32_t mask) const { return (m_flags & mask) != 0; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  std::uint32_t GetFlags() const { return m_flags; }
  void Initialise();
  void Serialise(pkSerialiser& serialiser, std::uint32_t version);

  bool Bounds(const mlVector3D& p) const;
  bool BoundsXY(const mlVector3D& p) const;
  bool BoundsWithXYRadius(const mlVector3D& p, float radius) const;
  bool BoundsWithXYRadiusIgnoringPortals(const mlVector3D& p, float radius) const;
  mlVector3D GetClosestPointTo(const mlVector3D& p) const;
  mlVector3D ApproxPosition() const;
  void Capture(mlVector3D& p) const;
  bool Clip(const mlVector3D& a, mlVector3D& b) const;
  bool ClipRelative(const mlVector3D& a, mlVector3D& d) const;
  mlVector3D MovePointInside(const mlVector3D& a, const mlVector3D& b) const;
  mlVector3D MovePointInside2(const mlVector3D& a, const mlVector3D& b) const;
  bool GetCrossingEdge(const mlVector3D& p, const mlVector3D& q, mlVector3D& s, mlVector3D& e) const;
  void GetEdgeSegmentsExcludingPortal(int edge, const gmPathfindPortalBase* portal, EdgeSegmentResult& result) const;
  void GetSegmentsExcludingPortal(const mlVector3D& a, const mlVector3D& b, const gmPathfindPortalBase* portal,
                                  EdgeSegmentResult& result) const;
  gmPathfindPortalBase* GetNonJumpPortal(const mlVector3D& p) const;
  float ClosestBoundaryDistanceXY(const mlVector3D& p) const;
  float ClosestNonPortalBoundaryDistanceSquaredXY(const mlVector3D& p) const;
  float ClosestBoundaryDistanceSquaredXY_WithinArc(const mlVector3D& p, const mlVector3D& centre, const mlVector3D& a,
                                                   const mlVector3D& b, mlVector3D& out,
                                                   const gmPathfindPortalBase* portal) const;
  bool StraightLineBetweenPointsExists(const mlVector3D& a, const mlVector3D& b) const;
  bool FindGround(mlVector3D& p) const;

  // The A* node.
  float GetCost(const gmPathfindSector* other, const mlVector3D& goal) const;
  float GoalDistanceEstimate(const mlVector3D& goal) const;
  bool GetSuccessors(const gmPathfindSector* parent, gmAStarSearch* search) const;

  int GetEdgeCount() const;
  mlVector3D GetEdgeStart(int edge) const;
  mlVector3D GetEdgeEnd(int edge) const;

  std::uint32_t GetID() const { return m_id; }
  std::uint32_t GetGroupID() const { return m_groupID; }
  void SetGroupID(std::uint32_t group) { m_groupID = group; }
  const mlVector3D& GetMin() const { return m_min; }
  const mlVector3D& GetMax() const { return m_max; }
  const gmPathfindSector_ConvexPolyData* GetPolygon() const { return m_polygon.get(); }
  const std::vector<gmPathfindPortalBase*>& GetPortals() const { return m_portals; }
  void AddPortal(gmPathfindPortalBase* portal) { m_portals.push_back(portal); }

 private:
  std::unique_ptr<gmPathfindSector_ConvexPolyData> m_polygon;
  std::uint32_t m_id = 0;
  std::uint32_t m_flags = 0;
  std::uint32_t m_groupID = 0xFFFFFFFFu;
  mlVector3D m_min = mlVector3DZero;
  mlVector3D m_max = mlVector3DZero;
  std::vector<gmPathfindPortalBase*> m_portals;
};
