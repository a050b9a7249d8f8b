#include "game/flow/collision/GM_EcoVistorCollision.h"

#include "game/flow/collision/GM_EcoCollisionSystem.h"

void ecoVistorCollision::Visit(const mlVector3D& position, int type, float scale) {
  if (m_system.IsKnown(position)) return;
  m_system.Promote(position, type, scale);
}
