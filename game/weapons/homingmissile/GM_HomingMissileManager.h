// The manager of the homing missiles: the player's two launchers (levels 0 and 1) and the enemies' (level 2).
// Its missiles fly the homing motion; one that has hit or ended its flight stays in the active list until its
// smoke has faded. Its impacts explode with a flash, a camera shake and a scorch.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmCreatureBase;
class gmDataDrivenEffectHandle;

class gmHomingMissileManager : public gmWeaponManagerBase2 {
 public:
  enum WeaponLevel : int { Level_0 = 0, Level_1 = 1, Level_2 = 2 };
  // How long an impact lives when its effect has no configuration.
  static constexpr float c_defaultImpactDuration = 1.5f;

  // Weapon type 7 for level 0, 8 for levels 1 and 2; hit type 0x8, impact type 0.
  explicit gmHomingMissileManager(WeaponLevel level);
  ~gmHomingMissileManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_level; }
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

  // Every missile in flight homes on the target (null: they fly straight).
  void SetAllActiveProjectileTarget(gmCreatureBase* target);
  float GetImpactDuration() const { return m_impactDuration; }
  // The three effect names of a level (fire, projectile, impact); null for a level outside 0 to 2.
  static const char* const* GetEffectNames(int level);

 protected:
  void UpdateProjectiles(float dt) override;

 private:
  void CreateVisualEffects();

  WeaponLevel m_level;
  const gmDataDrivenEffectHandle* m_fireEffect = nullptr;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
  float m_impactDuration = c_defaultImpactDuration;
};
