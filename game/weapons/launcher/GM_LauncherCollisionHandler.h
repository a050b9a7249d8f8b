// Routes a launcher shot's contacts to the shot while enabled; the world and object contacts (not the
// sub-entity ones) are then heard by the creatures near the hit, except for the mines' shots.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmLauncherProjectile;

class gmLauncherCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // Disabled.
  explicit gmLauncherCollisionHandler(gmLauncherProjectile* projectile) : m_projectile(projectile) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override;
  // Creature message 5 within "BroadcastRangeImpact"; never for the limpet and drop mines.
  void BroadcastImpactMessage(const mlVector3D& position) override;

  gmLauncherProjectile* GetProjectile() const { return m_projectile; }

 private:
  gmLauncherProjectile* m_projectile;
};
