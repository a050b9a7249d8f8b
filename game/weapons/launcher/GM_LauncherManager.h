// The base of the launcher family's managers: the cannon, the impact gun, the two mines, the scrambler, the
// dark-vitrion bolt, the vortex cannon and the ultimate secondary weapon. Each type's four effects (the
// charge, the muzzle, the bullet and the impact) come from one table row; the subclasses build their pools
// and turn a projectile's hit into their own impact.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmDataDrivenEffectHandle;
class gmCreatureBase;
class gmLauncherWeapon;
class gmWeaponLogic2;
class gmWeaponLogicAttribute;
class gmWeaponLogicAttribute_Launcher;
struct gmParameterDescription;

class gmLauncherManager : public gmWeaponManagerBase2 {
 public:
  // A weapon type of the family as the table has it: its effect names and the impact effect's parameter
  // list (the charge effect is null for the types that do not charge).
  struct TypeData {
    gmWeaponTypes::WeaponType type;
    const char* charge;
    const char* muzzle;
    const char* bullet;
    const char* impact;
    const gmParameterDescription* impactDescription;
  };
  // The settings the subclasses give their weapons.
  struct WeaponSettings {
    bool releaseOnFire = true;
    float chargeShakeScale = 1.0f;
    bool arcAim = false;
  };

  // Hit type 8 (16 for the ultimate secondary weapon), impact type 0; no effects yet.
  explicit gmLauncherManager(gmWeaponTypes::WeaponType type);
  ~gmLauncherManager() override = default;

  // Nothing: each subclass builds its own pools.
  void Startup(gmWeaponAttribute*, int, int) override {}
  int GetWeaponLevel() override { return m_weaponType; }
  // A free impact started for the impact's length where the projectile hit, turned so that +Z lies on the
  // normal, and given the event; the projectile goes on.
  void ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2* projectile) override;
  // The type's four effects from the effect archive; a type outside the table loads nothing.
  virtual void CreateVisualEffects();

  // The type's row, or null.
  static const TypeData* FindTypeData(gmWeaponTypes::WeaponType type);
  // The launcher tuning of the weapon attribute (null without one).
  gmWeaponLogicAttribute_Launcher* GetLauncherAttribute() const;
  // The projectile's end after a hit: its effects end, its collision goes off and it returns to the pool.
  void EndProjectile(gmWeaponProjectileBase2* projectile);
  // The owner of the weapon that fired the projectile; null without one.
  static gmCreatureBase* OwnerOf(const gmWeaponProjectileBase2* projectile);
  // The rotation that takes `axis` onto the normal.
  static mlQuaternion Onto(const mlVector3D& axis, const mlVector3D& normal);
  // The impact effect's longest component end time (1 s without one).
  float GetImpactLength() const;

  const gmDataDrivenEffectHandle* GetChargeEffect() const { return m_chargeEffect; }
  const gmDataDrivenEffectHandle* GetMuzzleEffect() const { return m_muzzleEffect; }
  const gmDataDrivenEffectHandle* GetBulletEffect() const { return m_bulletEffect; }
  const gmDataDrivenEffectHandle* GetImpactEffect() const { return m_impactEffect; }

 protected:
  // The effects, then `weaponCount` launcher weapons with the settings, each told this manager; the weapon,
  // projectile and (with `impacts`) impact pools made empty.
  void StartWeapons(gmWeaponAttribute* attribute, int weaponCount, const WeaponSettings& settings, bool impacts);
  // Sub-logic and sub-damage `index` of the launcher tuning (null when missing).
  gmWeaponLogicAttribute* SubLogic(int index) const;
  // The projectile given its collision data on the named material and added to the pool.
  void AddLauncherProjectile(gmWeaponProjectileBase2* projectile, gmWeaponLogic2* logic, const qorString& material);

  const gmDataDrivenEffectHandle* m_chargeEffect = nullptr;
  const gmDataDrivenEffectHandle* m_muzzleEffect = nullptr;
  const gmDataDrivenEffectHandle* m_bulletEffect = nullptr;
  const gmDataDrivenEffectHandle* m_impactEffect = nullptr;
};
