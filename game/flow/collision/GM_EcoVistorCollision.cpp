/*
 * Promotes a visited tree unless the system already knows its position, and returns true either
 * way.
 */
#include "game/flow/collision/GM_EcoVistorCollision.h"

#include "game/flow/collision/GM_EcoCollisionSystem.h"

bool ecoVistorCollision::Visit(const mlVector3D& position, int type, float scale) {
  if (!m_system.IsKnown(position)) m_system.Promote(position, type, scale);
  return true;
}
