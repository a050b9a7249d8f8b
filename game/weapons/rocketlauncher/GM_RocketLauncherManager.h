// The manager of the cluster rockets: its weapons fire salvos of rockets that corkscrew about one line of
// flight, each trailing smoke; a rocket that has hit or ended its flight stays in the active list until its
// trail has faded. Its impacts explode with a boom, a shake and a scorch.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmRocketLauncherManager : public gmWeaponManagerBase2 {
 public:
  // Chooses the rocket effect; the weapon system builds level 0.
  enum WeaponLevel : int { Level_0 = 0, Level_1, Level_2, Level_3, Level_4, Level_5 };
  // How long an impact without an effect configuration lives.
  static constexpr float c_impactFallbackTime = 1.5f;

  explicit gmRocketLauncherManager(WeaponLevel level);
  ~gmRocketLauncherManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_level; }
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

 protected:
  // Flying rockets fly; a rocket whose motion ended is kept while its trail fades, then freed.
  void UpdateProjectiles(float dt) override;
  void CreateVisualEffects();

  // The rocket effect's name of a level; null for a level outside 0 to 5.
  static const char* GetRocketEffectName(int level);
  const gmDataDrivenEffectHandle* GetRocketEffect() const { return m_rocketEffect; }

 private:
  WeaponLevel m_level;
  const gmDataDrivenEffectHandle* m_rocketEffect = nullptr;
};
