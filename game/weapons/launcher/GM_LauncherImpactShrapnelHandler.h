// The collision handler of a shrapnel piece: the world takes a small surface impact and the piece stops;
// a creature or object takes "Damage2"; a reflection shield leaves an impact and turns the piece away
// unhurt. Each stopping hit leaves the impact gun's plain impact. It tells no creature of its hits.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmLauncherProjectile_ImpactShrapnel;

class gmLauncherImpactShrapnelHandler : public gmWeaponCollisionHandler {
 public:
  // Disabled.
  explicit gmLauncherImpactShrapnelHandler(gmLauncherProjectile_ImpactShrapnel* piece) : m_piece(piece) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

 private:
  // The piece's impact from the manager, its motion and collision stopped, this handler off.
  void Stop(gmSurfaceImpactManager::ImpactEvent& event);

  gmLauncherProjectile_ImpactShrapnel* m_piece;
};
