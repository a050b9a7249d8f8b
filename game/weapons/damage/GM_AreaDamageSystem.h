// The level's area damage: short-lived spheres where area weapons detonate, each damaging every creature it
// touches once over the collision ticks that follow, and the pool of melee strike handlers that melee
// attacks borrow for their own collision volumes. One instance, made by the weapon system.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <vector>

class gmAreaDamageCollisionHandler;
class gmCreatureBase;
class gmMeleeAreaDamageCollisionHandler;
class gmWeaponProjectileBase2;
class plCollisionHelper;
class plCollisionMaterial;
class plCollisionModelSphere;

class gmAreaDamageSystem {
 public:
  // An area sphere is never smaller than this, whatever its damage radius.
  static constexpr float c_minimumSphereRadius = 1.0f;

  // Stores itself as the instance.
  gmAreaDamageSystem();
  // Shuts down what is left and clears the instance.
  ~gmAreaDamageSystem();
  gmAreaDamageSystem(const gmAreaDamageSystem&) = delete;
  gmAreaDamageSystem& operator=(const gmAreaDamageSystem&) = delete;

  // The area slots (a sphere each, its helper off, the generic weapon material) and the melee handlers.
  void Startup(int areaCount, int meleeHandlerCount);
  // Everything freed; both counts 0.
  void Shutdown();
  // An area where `projectile` detonates: nothing for a null projectile, for one whose area is already
  // live, or when every slot is live. The projectile is held (out of its pool) until the area is spent.
  void RegisterAreaDamage(const mlVector3D& centre, float radius, gmWeaponProjectileBase2* projectile);
  // A timed explosion at `centre` through the weapon system's "ExplosionBlast" manager (the same values, hit
  // type 0x20): growing from the start to the end radius, the full damage within the start radius falling to
  // the edge damage at the end radius, credited to `attacker`, the material bits of `ignoreMask` spared.
  // Nothing without that manager.
  void RegisterAreaDamage(const mlVector3D& centre, float startRadius, float endRadius, float edgeDamage,
                          float fullDamage, gmCreatureBase* attacker, gmWeaponTypes::WeaponType weaponType, bool effect,
                          int ignoreMask);
  // Once a frame after the collision update: each live area ages; a spent one switches its sphere off and
  // resets its projectile, whose logic stops.
  void CleanupAfterCallbacks();
  // A free melee handler lent to `attacker` for blows of `damage`; null when all are lent.
  gmMeleeAreaDamageCollisionHandler* ReserveMeleeCollisionHandler(gmCreatureBase* attacker, float damage);
  void ReleaseMeleeCollisionHandler(gmMeleeAreaDamageCollisionHandler* handler);
  // Switches a melee strike's sphere off: its entity leaves the world (or is only forgotten when the level's
  // collision has already freed it) and its borrowed handler goes back to the running system's pool.
  static void SwitchOffMeleeSphere(plCollisionHelper& sphere, gmMeleeAreaDamageCollisionHandler*& handler);

  int GetAreaCount() const { return m_areaCount; }
  int GetMeleeHandlerCount() const { return m_meleeHandlerCount; }
  bool IsStarted() const { return m_started; }
  // The slot's handler and helper (for the collision tests and the debug views).
  gmAreaDamageCollisionHandler* GetAreaHandler(int slot) const;
  plCollisionHelper* GetAreaHelper(int slot) const;
  gmMeleeAreaDamageCollisionHandler* GetMeleeHandler(int index) const;
  int GetLiveAreaCount() const;

  static gmAreaDamageSystem* s_instance;

 private:
  // The six weapon materials by name (none while the level's collision is not running).
  void FindMaterials();
  // The sphere's material from the projectile's own: the player's or the enemies' area material, or the
  // generic weapon material.
  plCollisionMaterial* AreaMaterialFor(const gmWeaponProjectileBase2* projectile) const;

  int m_areaCount = 0;
  std::vector<plCollisionHelper*> m_helpers;
  std::vector<gmAreaDamageCollisionHandler*> m_areaHandlers;
  std::vector<plCollisionModelSphere*> m_spheres;
  int m_meleeHandlerCount = 0;
  std::vector<gmMeleeAreaDamageCollisionHandler*> m_meleeHandlers;
  plCollisionMaterial* m_genericWeapon = nullptr;
  plCollisionMaterial* m_playerMissileWeapon = nullptr;
  plCollisionMaterial* m_enemyMissileWeapon = nullptr;
  plCollisionMaterial* m_playerAreaWeapon = nullptr;
  plCollisionMaterial* m_enemyAreaWeapon = nullptr;
  plCollisionMaterial* m_enemyVitrionWeapon = nullptr;
  bool m_started = false;
};
