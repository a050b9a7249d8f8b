// The manager of the sniper rifles (types 14, the robot's companion rifle, and 39, the flying sniper's): their
// rifles, fast straight shots and the flashes where the shots strike. Type 39's rifle also sweeps a targeting
// beam and charges while its trigger is held; type 14 only shoots.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmSniperRifleManager : public gmWeaponManagerBase2 {
 public:
  // How long an impact plays when its effect has no configuration to say.
  static constexpr float c_defaultImpactDuration = 1.5f;

  // The effect names of a type: muzzle, shot, impact, targeting beam and charge-up (the last two empty for
  // type 14); null for a type outside the family.
  struct EffectNames {
    const char* muzzle;
    const char* shot;
    const char* impact;
    const char* beam;
    const char* chargeUp;
  };
  static const EffectNames* GetEffectNames(gmWeaponTypes::WeaponType type);

  explicit gmSniperRifleManager(gmWeaponTypes::WeaponType type);
  ~gmSniperRifleManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // The weapon type: the shots choose their sound by it.
  int GetWeaponLevel() override { return m_weaponType; }
  // A flash where the shot struck, for the impact effect's length; no surface impact, no merging.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

  void CreateVisualEffects();
  float GetImpactDuration() const { return m_impactDuration; }
  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetShotEffect() const { return m_shotEffect; }
  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }
  const gmDataDrivenEffectHandle* GetBeamEffect() const { return m_beamEffect; }
  const gmDataDrivenEffectHandle* GetChargeUpEffect() const { return m_chargeUpEffect; }

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_shotEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
  const gmDataDrivenEffectHandle* m_beamEffect = nullptr;
  const gmDataDrivenEffectHandle* m_chargeUpEffect = nullptr;
  float m_impactDuration = c_defaultImpactDuration;
};
