// One gun of a turret body. It aims at what its interest record holds (the turret's creature, or the point
// ahead that the body gives it when placed); with no interest, or when told to aim where its muzzle points,
// it aims at a point far out along the turret's facing from its muzzle.
#pragma once
#include "game/ai/commands/GM_ActorWeapon.h"

class gmActorTurretBase;

class gmActorTurretGun : public gmActorWeapon {
 public:
  // How far out along the facing the aimed-at point lies.
  static constexpr float c_aimReach = 100.0f;

  gmActorTurretGun(gmActorTurretBase* turret, int index);

  void CalculateTarget() override;
  void AimWhereMuzzleIsPointed() override;

 private:
  mlVector3D AlongFacing() const;

  gmActorTurretBase* m_turret;
  int m_index;
};
