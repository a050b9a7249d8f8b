// The manager of the lobbed weapons: the robot's grenade launcher, the soldiers' grenades and mortars, the
// flare and the bosses' mortars and burning beam. Its shells fly the artillery motion, bounce, roll and rest
// on the level, and detonate on an object, on a hard surface or when their fuse runs out. Each weapon type's
// hit type, surface impact kind, effects, bounce, spin, sounds and shake come from one table row.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "sound/game/GM_SoundID.h"

class gmDataDrivenEffectHandle;

class gmArtilleryManager : public gmWeaponManagerBase2 {
 public:
  // A weapon type of the family as the table has it.
  struct TypeData {
    gmWeaponTypes::WeaponType type;
    gmWeaponTypes::HitType hitType;
    gmSurfaceImpactManager::gmImpactType impactKind;
    // Effect names: the shell's, the impact's and the muzzle's.
    const char* bullet;
    const char* impact;
    const char* muzzle;
    // 0 or less: the shell never bounces.
    float reboundAngle;
    bool spins;
    // One-shot at the launch (gmSoundID_None for none) and the looping flight sound.
    gmSoundID launchSound;
    gmSoundID flightSound;
    // The detonation's sounds: "Boom_Near" and "Boom" this many times, or the grenade launcher's own twice.
    int boomNearCount;
    int boomCount;
    bool grenadeLauncherExplode;
    // Scales the detonation's camera shake; 0 for the EMP grenade, which makes an EMP blast instead.
    float shakeScale;
  };

  // Fatal for a type outside the table (when the effects are made).
  explicit gmArtilleryManager(gmWeaponTypes::WeaponType type);
  ~gmArtilleryManager() override = default;

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetWeaponLevel() override { return m_weaponType; }
  // An impact of the effect's length (1.5 s without a configuration) with its shake, and the detonation
  // sounds whether an impact was free or not; nothing at all without an impact pool.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;

  // The type's row, or null.
  static const TypeData* FindTypeData(gmWeaponTypes::WeaponType type);
  const TypeData* GetTypeData() const { return m_data; }

 private:
  void CreateVisualEffects();

  const TypeData* m_data;
  const gmDataDrivenEffectHandle* m_projectileEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
};
