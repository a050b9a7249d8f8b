// The handler through which a lying mine learns that a shot struck it: a contact with a creature's body or a
// weapon's shot reaches the impact's HitByWeapon.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpactHandler.h"

class gmLauncherImpactBulletDetectHandler : public gmLauncherImpactHandler {
 public:
  // Player, sidekick, enemy bodies, the player's vehicle, and the player, enemy and generic weapons.
  static constexpr unsigned int c_detectMask = 0xF1D;

  void SceneCollisionHandler(const plCollisionEvent&) override {}
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void Init() override { Enable(); }
  void Reset() override { Disable(); }
};
