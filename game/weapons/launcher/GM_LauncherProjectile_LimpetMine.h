// The limpet mine in flight: thrown on an arc, it sticks to the first thing it meets through its manager's
// ApplyCustomImpact; water only splashes, and a shield soldier's or a boss's reflection shield lets it by.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmLauncherProjectile_LimpetMine : public gmLauncherProjectile {
 public:
  // The creature types whose reflection shields a limpet mine does not stick to.
  static constexpr std::uint64_t c_passedTypeA = 0x20000;
  static constexpr std::uint64_t c_passedTypeB = 0x10000;

  using gmLauncherProjectile::gmLauncherProjectile;

  void Reset() override;
  // "LimpitMine_Launch" where the motion is.
  void InitEffects(int weaponType) override;
  // The arc launched.
  void Init() override;
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override { SceneCollisionHandler(event); }
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { SceneCollisionHandler(event); }
};
