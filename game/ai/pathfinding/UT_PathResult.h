// The answer of a path search: the portals a creature passes from its start to its destination (the
// destination end first), the two end points with their sectors and, once asked for, where the path
// crosses each portal. Pooled: taken with GetPath and given back once, by its last holder, with Release.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_SimpleObjectPool.h"

#include <vector>

class gmCreatureAI;
class gmPathfindPortalBase;
class gmPathfindSector;

// A point of a path and the portal it passes there (null at the two ends).
struct gmPathWaypoint {
  explicit gmPathWaypoint(const mlVector3D& p) : position(p) {}
  mlVector3D position;
  gmPathfindPortalBase* portal = nullptr;
};

class utPathResult {
 public:
  utPathResult();

  // A result from the pool for the creature, registered as a reserved destination; never null.
  static utPathResult* GetPath(const gmCreatureAI* creature);
  static utSimpleObjectPool<utPathResult>& GetPool() { return s_pool; }
  void Release();

  // A straight path without a search: both sectors the one closest to the start.
  void SetFake(const mlVector3D& start, const mlVector3D& end);
  bool ContainsJumpPortals() const;
  // A sum of squared segment lengths, for comparing paths.
  float LengthSquaredEstimate() const;
  // Fills the portal points: the portals' reference positions, or (optimise) the chain pulled taut, a
  // creature's radius away from the portal ends.
  void CreateOptimalPath(bool optimise);
  void Validate() {}

  std::vector<gmPathfindPortalBase*> m_portals;
  std::vector<mlVector3D> m_portalPoints;
  mlVector3D m_endPosition = mlVector3DZero;
  mlVector3D m_startPosition = mlVector3DZero;
  gmPathfindSector* m_endSector = nullptr;
  gmPathfindSector* m_startSector = nullptr;
  const gmCreatureAI* m_creature = nullptr;

 private:
  static utSimpleObjectPool<utPathResult> s_pool;
};

// Tests segment a-b against the portal shrunk by the radius at each end: 0 when the segment passes
// through, 1 when it misses (onPortal the nearest usable point), -1 when the test cannot be made.
int utPathResult_TestPortal(gmPathfindPortalBase* portal, const mlVector3D& a, const mlVector3D& b,
                            mlVector3D& onLine, mlVector3D& onPortal, float radius);
