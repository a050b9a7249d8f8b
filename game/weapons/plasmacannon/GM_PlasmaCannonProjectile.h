// A plasma cannon's beam: a beam ray that grows from the muzzle along the gun's aim, following the gun, until
// it strikes a creature, an object or the world; the struck thing takes the direct damage once, and the hit
// flashes. Its weapon updates it; its glow stays lit until the weapon gives it back.
#pragma once
#include "game/weapons/managers/GM_WeaponBeamProjectile.h"

class gmPlasmaCannonProjectile : public gmWeaponBeamProjectile {
 public:
  // How many voices the fire sound has.
  static constexpr int c_fireVoices = 6;

  using gmWeaponBeamProjectile::gmWeaponBeamProjectile;

  // The beam grows and tests its ray; a creature or object struck takes the damage and flashes (false), as
  // does the world (false); otherwise whether the beam still grows. True without a motion.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The fire sound, six voices at the beam's source, for type 47.
  void InitEffects(int type) override;
  // Only the direct handler: the beam tests its ray itself.
  bool CreateCollisionData(const qorString& materialName) override;
  // The glow ends and the manager flashes the hit.
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
};
