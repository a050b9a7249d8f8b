/*
 * Decides whether a search may take one step through a portal into a sector. Each limit applies
 * only if its flag is set, and the first one broken rejects the step.
 */
#include "game/ai/pathfinding/GM_PathfindSearchCondition.h"

#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

bool gmPathfindSearchCondition::Check(const gmPathfindSector* sector, const gmPathfindPortalBase* portal) const {
  if ((m_flags & CONDITION_RADIUS) != 0) {
    const mlVector3D c = portal->ClosestPointTo(m_centre);
    // A portal exactly at the radius still passes.
    if ((c - m_centre).MagnitudeSquared() > m_radius * m_radius) return false;
  }
  if ((m_flags & CONDITION_NO_JUMP_PORTALS) != 0 && portal->GetType() == gmPathfindPortalBase::Type_Jump) return false;
  if ((m_flags & CONDITION_PORTAL_WIDTH) != 0 && portal->GetWidthSquared() < m_minimumPortalWidth * m_minimumPortalWidth)
    return false;
  if ((m_flags & CONDITION_AVOID_ECO) != 0 && sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_ECO)) return false;
  // This flag works the other way round from the others: without it, restricted sectors are
  // refused.
  if (sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_RESTRICTED)) return (m_flags & CONDITION_ALLOW_RESTRICTED) != 0;
  return true;
}
