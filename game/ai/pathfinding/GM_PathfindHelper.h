// A creature's front end to the pathfinder: a time-sliced search on an engine borrowed from the pathfinder
// manager (StartSearch, then Update once a frame), or an immediate one; where the creature can get to; and
// destinations made unique so creatures do not all stop on one spot. Every search is shaped by the
// creature: those that cannot jump keep off jump portals, spider tanks need wide portals.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmAStarSearch;
class gmCreatureAI;
class gmPathfindSector;
class utPathResult;

// Turns destination uniquing on (1) or off (0).
extern unsigned char g_enableUniquePositions;

class gmPathfindHelper {
 public:
  static constexpr std::uint64_t c_creatureTypeAIMask = 0x79D0FFC00ull;
  static constexpr std::uint64_t c_sentryDroneType = 0x1000000ull;
  static constexpr std::uint64_t c_spiderTankType = 0x2000ull;
  static constexpr std::uint64_t c_stateScripted = 0x200000000ull;
  static constexpr std::uint64_t c_uniqueExemptStates = 0x80000000ull | 0x100000000ull | c_stateScripted;
  static constexpr float c_spiderTankPortalWidth = 12.5f;

  explicit gmPathfindHelper(gmCreatureAI* creature = nullptr) : m_creature(creature) {}
  // Gives a borrowed engine back.
  ~gmPathfindHelper() { Reset(); }
  gmPathfindHelper(const gmPathfindHelper&) = delete;
  gmPathfindHelper& operator=(const gmPathfindHelper&) = delete;

  void SetCreature(gmCreatureAI* creature) { m_creature = creature; }
  gmCreatureAI* GetCreature() const { return m_creature; }

  // A path when the answer is immediate, else null; *failed set only when no path can be had.
  utPathResult* StartSearch(const mlVector3D& start, const mlVector3D& end, bool* failed);
  utPathResult* Update(bool* failed);
  bool IsActive() const { return m_engine != nullptr; }
  void Reset();

  utPathResult* DoSearchImmediate(const mlVector3D& start, const mlVector3D& end);
  utPathResult* DoSearchImmediate(const mlVector3D& start, const mlVector3D& end, gmPathfindSector* startHint,
                                  gmPathfindSector* endHint);
  gmPathfindSector* GetClosestReachableSector(const mlVector3D& from, const mlVector3D& to);
  mlVector3D GetClosestReachablePosition(const mlVector3D& from, const mlVector3D& to);
  utPathResult* GetPathClosestToPoint(const mlVector3D& from, const mlVector3D& to);
  bool MakeDestinationUnique(mlVector3D& destination, const gmPathfindSector* sector);
  bool CalculateStartSectorAndPosition(gmPathfindSector** sector, mlVector3D& position);

  // The search condition of this helper's creature, set on the engine about to search.
  void SetSearchCondition(gmAStarSearch* engine) const;

 private:
  // Borrows an engine and starts the search; false when none was free.
  bool BeginSearch(const mlVector3D& start, const mlVector3D& end, const gmPathfindSector* startSector,
                   const gmPathfindSector* endSector);

  gmAStarSearch* m_engine = nullptr;
  gmCreatureAI* m_creature = nullptr;
};
