// Stop positions: every path result in use reserves its destination; a proposed stop is tested against
// those, the other idle AI creatures and nearby trees, and can be moved to the nearest free spot of its
// sector.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <vector>

class gmCreatureBase;
class gmPathfindSector;
class gmPositionModifierGrid;
class utPathResult;

// What an intersection test hit last: a creature (null for a tree) and its position.
struct gmPathfindPositionQuery {
  gmCreatureBase* creature = nullptr;
  mlVector3D position = mlVector3DZero;
};

class gmPathfindPositionManager {
 public:
  static constexpr std::uint64_t c_stateMoving = 0x40000ull;

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }

  static void RegisterPath(utPathResult* path);
  static void DeregisterPath(utPathResult* path);
  static int GetRegisteredPathCount();

  static bool HasRoomToStopAt(const gmCreatureBase* creature, const mlVector3D& p);
  static bool IntersectionTest(const mlVector3D& p, const gmCreatureBase* creature, gmPathfindPositionQuery& query,
                               const gmPathfindSector* sector);
  static bool IntersectionTest_CreaturesOnly(const mlVector3D& p, const gmCreatureBase* creature);
  static float MinDistanceSquaredToClosestReservedPosition(const mlVector3D& p, const gmCreatureBase* creature);
  static mlVector3D GetBestPointOnLineSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& preferred,
                                              const gmCreatureBase* creature);
  // Moves p to the nearest free cell of the grid the last IntersectionTest laid.
  static bool ModifyPosition(const gmCreatureBase* creature, const gmPathfindSector* sector, mlVector3D& p);

  // A creature's ApproxRadius, and the same adjusted by type for the room it needs to stop.
  static float ApproxRadius(const gmCreatureBase* creature);
  static float StopRadius(const gmCreatureBase* creature);
  static const gmPositionModifierGrid& GetGrid();

 private:
  // Calls visit(position, radius, creature) for every obstacle of kinds 1 and 2 of the creature.
  template <typename Visit>
  static void ForEachReservedPosition(const gmCreatureBase* creature, Visit visit);

  static std::vector<utPathResult*>* s_data;
};
