// The boss plasma cannon's beam: a beam ray driven from the muzzle whose tip carries a collision sphere with an
// area handler, so that what the tip touches sets off area damage there; the beam lives until it has grown to
// its range, its glow running on through its hits.
#pragma once
#include "game/weapons/plasmacannon/GM_PlasmaCannonProjectile.h"

class gmPlasmaCannonAreaProjectile : public gmPlasmaCannonProjectile {
 public:
  // Radius of the tip's collision sphere, and how many voices the fire sound has.
  static constexpr float c_collisionRadius = 0.5f;
  static constexpr int c_fireVoices = 6;

  using gmPlasmaCannonProjectile::gmPlasmaCannonProjectile;

  // The beam stops and its collision goes off; its glow stays.
  void Reset() override;
  // The beam grows: false once it is no longer active (its effects left as they are); otherwise the shot warns
  // the creatures around as every shot does, and true.
  bool Update(float dt) override;
  // The cannon's fire sound, six voices where the beam starts.
  void InitEffects(int type) override;
  // A sphere of 0.5 with the named material and an area handler, moved with the tip; false, and no collision,
  // for a material the collision manager lacks.
  bool CreateCollisionData(const qorString& materialName) override;
  // The manager flashes the hit; the glow keeps running.
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override { Flash(event); }
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override { Flash(event); }
};
