/*
 * Holds what the portal kinds share: choosing the nearer of the two joined sectors, and storing
 * those sectors as ids that become pointers again on reading.
 */
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"

#include "files/PK_Serialiser.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PathfindStrings.h"

gmPathfindPortalBase::~gmPathfindPortalBase() = default;

// Both sectors must be set. On equal distances, as for a point both sectors share, the second is
// returned.
gmPathfindSector* gmPathfindPortalBase::ClosestSectorToPoint(const mlVector3D& p) const {
  const float one = (m_sectorOne->GetClosestPointTo(p) - p).MagnitudeSquared();
  const float two = (m_sectorTwo->GetClosestPointTo(p) - p).MagnitudeSquared();
  return one < two ? m_sectorOne : m_sectorTwo;
}

void gmPathfindPortalBase::SerialiseSectors(pkSerialiser& serialiser) {
  std::uint32_t one = m_sectorOne != nullptr ? m_sectorOne->GetID() : 0;
  std::uint32_t two = m_sectorTwo != nullptr ? m_sectorTwo->GetID() : 0;
  serialiser.TextLabel(gmPathfindStrings::c_str_SectorOne.c_str()).Serialise(one);
  serialiser.TextNewLine();
  serialiser.TextLabel(gmPathfindStrings::c_str_SectorTwo.c_str()).Serialise(two);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "a portal record");
  // Ids resolve only while a map is being serialised and its sectors are already read. An unknown
  // id leaves null, and AddPortal then refuses the portal.
  if (serialiser.Input()) {
    const gmPathfinderMap* map = gmPathfinderMap::GetSerialisingMap();
    m_sectorOne = map != nullptr ? map->GetSector(one) : nullptr;
    m_sectorTwo = map != nullptr ? map->GetSector(two) : nullptr;
  }
}
