// The handler of a laid mine's weapon detector: a shot or a body that touches the detector's sphere reaches
// the mine's HitByWeapon (the bullet-detect handling), and a beam that strikes the detector (the electric arc,
// the ribbon beam) calls Destroy, which shoots the mine as an empty contact would. The drop mine and the
// limpet mine share it.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpactBulletDetectHandler.h"

class gmMineCollisionHandler : public gmLauncherImpactBulletDetectHandler {
 public:
  ~gmMineCollisionHandler() override = default;

  // While enabled and bound to a mine: the mine's HitByWeapon with an empty contact.
  void Destroy() override;
};

using gmDropMineCollisionHandler = gmMineCollisionHandler;
using gmLimpetMineCollisionHandler = gmMineCollisionHandler;
