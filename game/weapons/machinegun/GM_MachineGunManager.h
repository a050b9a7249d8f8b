// The manager of the robots' rapid-fire blasters (types 3, 4, 5, 25 and 27): its weapons, bullets and impacts
// differ by type only in their effects and fire sounds, and type 5 charges its shot before it leaves. It keeps
// at most three of its fire sounds playing at once.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmMachineGunManager : public gmWeaponManagerBase2 {
 public:
  static constexpr int c_fireVoiceCount = 3;
  // How long a bullet's impact plays.
  static constexpr float c_impactTime = 1.0f;

  explicit gmMachineGunManager(gmWeaponTypes::WeaponType type);
  ~gmMachineGunManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  // The weapon type: projectiles choose their fire sound by it.
  int GetWeaponLevel() override { return m_weaponType; }
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // Non-positional; a slot whose voice has ended is reused first, else the lowest voice handle is stopped.
  void PlayManagedFireSound(gmSoundID sound, const mlVector3D& position) override;

  void CreateVisualEffects();
  unsigned int GetFireVoice(int slot) const { return m_fireVoices[slot]; }
  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetChargeUpEffect() const { return m_chargeUpEffect; }

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_bulletEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
  const gmDataDrivenEffectHandle* m_chargeUpEffect = nullptr;
  unsigned int m_fireVoices[c_fireVoiceCount] = {0, 0, 0};
};
