// The base of every weapon manager: one per weapon type a level uses, built by the weapon system. It owns
// three pools of ready-made objects of its family (weapons, projectiles, impacts), updates them every frame,
// lends weapons to their holders and projectiles to the weapons that fire, and scatters shots by the type's
// inaccuracy. Families fill the pools in Startup.
// It also lends weapons handed to it (AddWeapon).
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_SoundID.h"

class gmDataDrivenEffectHandle;
class gmWeapon2Pool;
struct gmParameterDescription;
class gmWeaponAttribute;
class gmWeaponBase2;
class gmWeaponImpactBase;
class gmWeaponImpactPool;
class gmWeaponLogicAttribute;
class gmWeaponProjectile2Pool;
class gmWeaponProjectileBase2;

class gmWeaponManagerBase2 {
 public:
  // The priority of the families' one-shot sounds.
  static constexpr int c_oneShotPriority = 5;
  // Weapon type -1, hit type 0x1, impact type 0, no pools.
  gmWeaponManagerBase2() = default;
  gmWeaponManagerBase2(gmWeaponTypes::HitType hitType, gmWeaponTypes::WeaponType weaponType,
                       gmSurfaceImpactManager::gmImpactType impactType);
  // Deletes the pools that remain.
  virtual ~gmWeaponManagerBase2();
  gmWeaponManagerBase2(const gmWeaponManagerBase2&) = delete;
  gmWeaponManagerBase2& operator=(const gmWeaponManagerBase2&) = delete;

  // Keeps the attribute (the weapon system's); families make their pools and objects here. An attribute
  // whose material type names no collision material gets one debug line.
  virtual void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount);
  // Deletes the pools and everything in them.
  virtual void Shutdown();
  // Projectiles (an ended one is free before the next is updated), then weapons, then impacts.
  virtual void Update(float dt);
  virtual void UpdateEffects();
  // Free projectiles up to the limit (all for 0 or less); 0 without a pool. The name is the game's.
  virtual int GetFreeProjecitleCount(int limit);
  virtual int GetWeaponLevel() { return -1; }
  // A random small rotation within the type's "Inaccuracy" (three draws); the identity, with no draw, for an
  // inaccuracy of 0 or less.
  virtual mlQuaternion GetInaccuracyOrientation();
  // Scatters the firing axis (the first row) in place and rebuilds the other two rows square to it.
  virtual void ApplyInaccuracy(mlMatrix3x4& muzzle);
  // A projectile's hit: the family starts its impact here (the direct handler calls it off a reflection
  // shield); nothing.
  virtual void ApplyImpact(gmSurfaceImpactManager::ImpactEvent&, gmWeaponProjectileBase2*) {}
  virtual void ResetWeapon();
  virtual void ReclaimAllProjectile();
  virtual void ReclaimAllImpact();
  // Families that limit how many of their fire sounds play at once start them here.
  virtual void PlayManagedFireSound(gmSoundID, const mlVector3D&) {}

  // A free weapon made active, or null.
  gmWeaponBase2* ReserveWeapon();
  void ReclaimWeapon(gmWeaponBase2* weapon);
  gmWeaponProjectileBase2* ReserveProjectile();
  void ReclaimProjectile(gmWeaponProjectileBase2* projectile);
  gmWeaponImpactBase* ReserveImpact();
  void ReclaimImpact(gmWeaponImpactBase* impact);
  // The radius of an active projectile's collision model, when one has collision data.
  void SetProjectileRadius();
  float GetProjectileRadius() const { return m_projectileRadius; }
  // The damage attribute's explosion radius; 0 without one.
  float GetExplosionRadius() const;
  // Bracket a family's effect creation: the effects memory becomes the heap bytes (pools 16, 8 and 4) it took.
  void PreCreateVisualEffects();
  void PostCreateVisualEffects();
  // A family's effect from the level's effect archive by name, asked with its actual list; null when there is
  // no archive or no such effect (the family then lacks that visual).
  static const gmDataDrivenEffectHandle* FindEffect(const char* name, const gmParameterDescription* actual);
  int GetEffectsMemory() const { return m_effectsMemory; }
  // The longest component end time of the effect's configuration; `fallback` without an effect or one.
  static float GetEffectLength(const gmDataDrivenEffectHandle* effect, float fallback);
  // A one-shot positional sound of priority 5, `times` voices started together (louder); nothing without the
  // one-shot player.
  static void PlayOneShot(gmSoundID sound, const mlVector3D& position, int times = 1);

  gmWeaponTypes::WeaponType GetWeaponType() const { return m_weaponType; }
  gmWeaponTypes::HitType GetHitType() const { return m_hitType; }
  gmSurfaceImpactManager::gmImpactType GetImpactType() const { return m_impactType; }
  gmWeaponAttribute* GetAttribute() const { return m_attribute; }
  gmWeapon2Pool* GetWeaponPool() const { return m_weaponPool; }
  gmWeaponProjectile2Pool* GetProjectilePool() const { return m_projectilePool; }
  gmWeaponImpactPool* GetImpactPool() const { return m_impactPool; }
  bool HasProjectilePool() const { return m_projectilePool != nullptr; }

  // The pools a family's Startup makes (each replaces a pool already there).
  void CreatePools(bool weapons, bool projectiles, bool impacts);
  // A made weapon joins the weapon pool (made when missing), lent by this manager from then on.
  void AddWeapon(gmWeaponBase2* weapon);
  void AddProjectile(gmWeaponProjectileBase2* projectile);
  void AddImpact(gmWeaponImpactBase* impact);
  // Free weapons.
  int GetFreeCount() const;

 protected:
  // The projectiles' part of Update: each updated, an ended one freed before the next is updated.
  virtual void UpdateProjectiles(float dt);
  // The lent weapons' part, and the impacts' (an ended impact freed).
  void UpdateWeapons(float dt);
  void UpdateImpacts(float dt);

  // A family's weapon joins the weapon pool named by the manager's type, so that each switching on and shot
  // is named in the debug output.
  void AddNamedWeapon(gmWeaponBase2* weapon);
  // `count` weapons, each made by `make` and added as AddNamedWeapon does.
  template <class Make>
  void AddNamedWeapons(int count, Make make) {
    for (int i = 0; i < count; ++i) AddNamedWeapon(make());
  }
  // What a family's Startup makes its projectiles from, off the kept attribute: the logic attribute (null
  // without an attribute) and the collision material (empty without one).
  const gmWeaponLogicAttribute* GetLogicAttribute() const;
  qorString GetWeaponMaterial() const;
  // A straight shot: `projectile` under a straight motion of the kept straight-projectile record, in the weapon's
  // collision material, added to the projectile pool.
  void AddStraightShot(gmWeaponProjectileBase2* projectile);

  int m_effectsMemory = 0;
  gmWeaponTypes::WeaponType m_weaponType = gmWeaponTypes::WeaponType_None;
  gmWeaponTypes::HitType m_hitType = gmWeaponTypes::HitType_Default;
  gmWeaponAttribute* m_attribute = nullptr;
  gmWeapon2Pool* m_weaponPool = nullptr;
  gmWeaponProjectile2Pool* m_projectilePool = nullptr;
  gmWeaponImpactPool* m_impactPool = nullptr;
  float m_projectileRadius = -1.0f;
  gmSurfaceImpactManager::gmImpactType m_impactType = gmSurfaceImpactManager::ImpactType_Default;

 private:
  // One inaccuracy draw, evenly over [-a, a].
  static float Draw(float a);
  static int HeapFree();

};
