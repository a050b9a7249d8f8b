// The navigation map: where AI creatures may walk. Convex sectors joined by portals, the event listeners
// that open and close sectors, and a coarse lookup grid; it answers which sector holds a position, which is
// closest, which portal joins two sectors and whether a straight walk stays on the map. Read from the
// level's "pathfinder.gbin" or "pathfinder.gtxt".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/ai/pathfinding/GM_PathfinderMapLookupGrid.h"

#include <cstdint>
#include <memory>
#include <vector>

class gmPathfindEventListener;
class gmPathfindPortalBase;
class gmPathfindSector;
class pkSerialiser;

class gmPathfinderMap {
 public:
  static constexpr std::uint32_t c_version = 4;

  gmPathfinderMap();
  ~gmPathfinderMap();
  gmPathfinderMap(const gmPathfinderMap&) = delete;
  gmPathfinderMap& operator=(const gmPathfinderMap&) = delete;

  // Reads "<path>pathfinder.gbin" (binaryFirst) or else "<path>pathfinder.gtxt"; false when neither opens.
  // Damaged data ends the program through the fatal path.
  bool Load(const qorString& path, bool binaryFirst);
  // Reads or writes the whole file, as the serialiser's direction says.
  void Serialise(pkSerialiser& serialiser);
  // The map being read or written, for its records; null outside Serialise.
  static gmPathfinderMap* GetSerialisingMap() { return s_serialising; }

  gmPathfindSector* GetSector(std::uint32_t id) const;
  std::uint32_t GetMaxSectorID() const;
  gmPathfindSector* GetSector(const mlVector3D& p, const gmPathfindSector* hint, std::uint32_t excluded) const;
  gmPathfindSector* GetSector3D(const mlVector3D& p, const gmPathfindSector* hint, std::uint32_t excluded) const;
  gmPathfindSector* GetClosestSector(const mlVector3D& p, const gmPathfindSector* hint) const;
  gmPathfindPortalBase* GetPortalConnecting(const gmPathfindSector* a, const gmPathfindSector* b) const;
  bool PsuedoLineOfSight(const mlVector3D& from, const mlVector3D& to) const;
  bool Bounds(const mlVector3D& p) const;
  bool BoundsXY(const mlVector3D& p) const;
  bool AnyEcoSectors() const;

  // Building a map without a file (the disc tool, tests): sectors first, then portals (registered with
  // their sectors, or discarded and deleted as the reader does), then Finish lays the bounds and the grid
  // and initialises the sectors.
  gmPathfindSector* AddSector(std::unique_ptr<gmPathfindSector> sector);
  // Returns whether the portal was kept.
  bool AddPortal(std::unique_ptr<gmPathfindPortalBase> portal);
  void AddListener(std::unique_ptr<gmPathfindEventListener> listener);
  void Finish();

  const std::vector<std::unique_ptr<gmPathfindSector>>& GetSectors() const { return m_sectors; }
  const std::vector<std::unique_ptr<gmPathfindPortalBase>>& GetPortals() const { return m_portals; }
  const std::vector<std::unique_ptr<gmPathfindEventListener>>& GetListeners() const { return m_listeners; }
  const mlVector3D& GetBoundsMin() const { return m_min; }
  const mlVector3D& GetBoundsMax() const { return m_max; }
  std::uint32_t GetVersion() const { return m_version; }
  const gmPathfinderMapLookupGrid& GetLookupGrid() const { return *m_grid; }

 private:
  void ReadSectors(pkSerialiser& serialiser);
  void ReadPortals(pkSerialiser& serialiser);
  void ReadListeners(pkSerialiser& serialiser);
  void Write(pkSerialiser& serialiser);
  void GrowBounds(const gmPathfindSector& sector);
  void ResetBounds();
  gmPathfindSector* FindInCell(const mlVector3D& p, std::uint32_t excluded, bool threeD) const;

  static gmPathfinderMap* s_serialising;

  std::vector<std::unique_ptr<gmPathfindSector>> m_sectors;
  std::vector<std::unique_ptr<gmPathfindPortalBase>> m_portals;
  std::vector<std::unique_ptr<gmPathfindEventListener>> m_listeners;
  mlVector3D m_min = mlVector3DZero;
  mlVector3D m_max = mlVector3DZero;
  std::unique_ptr<gmPathfinderMapLookupGrid> m_grid;
  std::uint32_t m_version = 0;
};
