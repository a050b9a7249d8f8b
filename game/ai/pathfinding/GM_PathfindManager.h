// The level's pathfinding: it owns the navigation map and five search engines, four time-sliced ones that
// it lends to creatures and runs within 0.5 ms a frame, and one that runs whole searches on demand; it
// answers the common position questions and numbers the map's connected groups of sectors.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <memory>

class gmAStarSearch;
class gmAStarSearchImmediate;
class gmCreatureAI;
class gmPathfinderMap;
class gmPathfindSector;

class gmPathfinderManager {
 public:
  static constexpr int c_engines = 4;
  static constexpr int c_engineNodes = 380;
  static constexpr int c_immediateNodes = 40;
  static constexpr float c_frameBudgetMilliseconds = 0.5f;
  static constexpr float c_priorityWeights[3] = {0.5f, 1.0f, 2.0f};

  // Loads "<levelDirectory>pathfinder.gbin" or ".gtxt"; a second call while started changes nothing.
  static void Startup(const qorString& levelDirectory);
  static void Shutdown();
  static gmPathfinderManager* GetInstance() { return s_instance; }

  ~gmPathfinderManager();
  gmPathfinderManager(const gmPathfinderManager&) = delete;
  gmPathfinderManager& operator=(const gmPathfinderManager&) = delete;

  // Runs the lent, searching engines within the frame's budget, then the tree-obstacle feed.
  void Update();
  // The first free engine, lent to the creature; null when all four are lent.
  gmAStarSearch* GetSearchEngine(gmCreatureAI* creature);
  void ReleaseSearchEngine(gmCreatureAI* creature, gmAStarSearch* engine);

  static gmPathfindSector* OnMap(const mlVector3D& p, std::uint32_t excluded);
  static gmPathfindSector* OnMapXY(const mlVector3D& p, std::uint32_t excluded);
  static gmPathfindSector* ClosestSectorTo(const mlVector3D& p);
  bool SnapToGround(const mlVector3D& p, mlVector3D& out) const;
  bool SnapToGroundSector(const mlVector3D& p, mlVector3D& out, const gmPathfindSector* sector) const;
  static void CalculateSectorGroupIDs();

  gmPathfinderMap* GetMap() const { return m_map.get(); }
  bool IsMapLoaded() const { return m_mapLoaded; }
  gmAStarSearch* GetEngine(int i) const { return m_engines[i].get(); }
  gmCreatureAI* GetEngineOwner(int i) const { return m_owners[i]; }
  bool IsEngineLent(int i) const { return m_lent[i]; }
  gmAStarSearchImmediate* GetImmediateEngine() const { return m_immediate.get(); }

 private:
  gmPathfinderManager();

  static gmPathfinderManager* s_instance;

  std::unique_ptr<gmAStarSearch> m_engines[c_engines];
  gmCreatureAI* m_owners[c_engines] = {};
  bool m_lent[c_engines] = {};
  std::unique_ptr<gmAStarSearchImmediate> m_immediate;
  std::unique_ptr<gmPathfinderMap> m_map;
  bool m_mapLoaded = false;
};
