// The weapon manager of the explosions (types 2 "ExplosionBlast" and 61 "HulloxBBExplosion"): a pool of
// explosion objects that dying turrets, mines, a destroyed bunker, charged shots and artillery shells place
// where they blow up, each growing, damaging and fading on its own.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class plCollisionMaterial;

class gmExplosionManager : public gmWeaponManagerBase2 {
 public:
  // The blast effects of the two types.
  static constexpr const char* c_blastEffect = "ExplosionBlast";
  static constexpr const char* c_hulloxBlastEffect = "HulloxExplosionBlast";

  // Explosions of `weaponType`; the generic and the EMP weapon materials looked up (again at start-up when
  // the level's collision was not running yet).
  explicit gmExplosionManager(gmWeaponTypes::WeaponType weaponType);

  // The blast effect, then `projectileCount` explosion objects of the generic weapon material.
  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  void Shutdown() override;

  // A free explosion armed at `centre` with the generic material; nothing when all are live.
  void RegisterExplosion(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius, float endRadius,
                         float edgeDamage, float fullDamage, gmWeaponTypes::WeaponType weaponType, bool effect,
                         int ignoreMask, gmWeaponTypes::HitType hitType);
  // The same with the EMP material, hit type 0x100, the effect shown and nothing ignored.
  void RegisterExplosionEMP(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius, float endRadius,
                            float edgeDamage, float fullDamage, gmWeaponTypes::WeaponType weaponType);

  const gmDataDrivenEffectHandle* GetBlastEffect() const { return m_blastEffect; }

 private:
  void FindMaterials();
  void Place(plCollisionMaterial* material, gmCreatureBase* attacker, const mlVector3D& centre, float startRadius,
             float endRadius, float edgeDamage, float fullDamage, gmWeaponTypes::WeaponType weaponType,
             gmWeaponTypes::HitType hitType, bool effect, int ignoreMask);

  plCollisionMaterial* m_genericMaterial = nullptr;
  plCollisionMaterial* m_empMaterial = nullptr;
  const gmDataDrivenEffectHandle* m_blastEffect = nullptr;
};
