// One gun of a turret body: it aims where the turret points, a point far out along the turret's facing from
// its muzzle, instead of at the interest of the creature's knowledge.
#pragma once
#include "game/ai/commands/GM_ActorWeapon.h"

class gmActorTurretBase;

class gmActorTurretGun : public gmActorWeapon {
 public:
  // How far out along the facing the aimed-at point lies.
  static constexpr float c_aimReach = 100.0f;

  gmActorTurretGun(gmActorTurretBase* turret, int index);

  void CalculateTarget() override;

 private:
  gmActorTurretBase* m_turret;
  int m_index;
};
