/*
 * Filters the contacts of one explosion by type bits: object contacts pass only for creatures or
 * reflections, scene contacts only for background objects, and none pass while the handler is
 * disabled.
 */
#include "game/weapons/explosions/GM_ExplosionCollisionHandler.h"

#include "game/weapons/explosions/GM_ExplosionObject.h"

void gmExplosionCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_explosion == nullptr) return;
  if ((TypeBits(event) & c_creatureOrReflectionMask) != 0) m_explosion->NotifyCollisionEvent(event);
}

void gmExplosionCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_explosion == nullptr) return;
  if ((TypeBits(event) & c_backgroundObject) != 0) m_explosion->NotifyCollisionEvent(event);
}
