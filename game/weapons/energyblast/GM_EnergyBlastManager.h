// The manager of the soldiers', turrets', drones' and bosses' laser bolts: one per bolt type, each choosing its
// effects ("Laser" + tag + "Muzzle", "Bullet", "Impact"), fire sounds, trail and hit type from its type's row
// of one table. Its hits raise surface impacts of the contact kind.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;

class gmEnergyBlastManager : public gmWeaponManagerBase2 {
 public:
  // What each bolt type shows and sounds.
  struct TypeData {
    gmWeaponTypes::WeaponType type;
    const char* tag;
    gmWeaponTypes::HitType hitType;
    // Up to two one-shot fire sounds, played together in order (0: none); the first's doppler flag.
    gmSoundID fireSounds[2];
    bool fireDoppler;
    // The looping trail that follows the bolt (0: none) and its voice priority.
    gmSoundID trail;
    int trailPriority;
  };

  explicit gmEnergyBlastManager(gmWeaponTypes::WeaponType type);
  ~gmEnergyBlastManager() override = default;

  // The type's row; null for a type outside the table.
  static const TypeData* FindTypeData(gmWeaponTypes::WeaponType type);
  // The type's tag; a type outside the table stops the program.
  static const char* GetTag(gmWeaponTypes::WeaponType type);

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_weaponType; }
  // The impact flash at the hit, for as long as the impact effect lasts; nothing without an impact pool.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  void CreateVisualEffects();
  // The hit type of the type's row (0x1 kept for a type outside the table).
  void SetHitType(gmWeaponTypes::WeaponType type);

  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 private:
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_bulletEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
