// The boss energy cannon's shot: a bolt that flies straight with its glow and trail, and sets off area damage
// where it strikes (its area collision handler, which never rebounds it); the trail ends before the blast.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastProjectile.h"

class gmEnergyBlastAreaProjectile : public gmEnergyBlastProjectile {
 public:
  // Radius of the shot's collision sphere.
  static constexpr float c_collisionRadius = 0.5f;
  static constexpr int c_trailPriority = 5;

  using gmEnergyBlastProjectile::gmEnergyBlastProjectile;

  // The cannon's two one-shot sounds, and the trail when none runs.
  void InitEffects(int level) override;
  // A sphere of 0.5 with the named material and an area handler; false, and no collision, for a material the
  // collision manager lacks.
  bool CreateCollisionData(const qorString& materialName) override;
};
