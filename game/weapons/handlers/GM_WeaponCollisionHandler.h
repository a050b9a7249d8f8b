// The base of every weapon collision handler: a projectile's collision entity reports its contacts here, and
// the handler decides what they mean (damage, a bounce, a blast). It acts only while enabled: the projectile's
// Setup and EnableCollision switch it on, its Reset, DisableCollision and every hit switch it off. The
// collision-material type bits the handlers branch on are named here once.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"

#include <cstdint>

class gmWeaponProjectileBase2;
class plCollisionEvent;

class gmWeaponCollisionHandler : public plCollisionEntity_EventHandler {
 public:
  // Collision-material type bits (the word each game material carries).
  static constexpr unsigned int c_player = 0x1;
  static constexpr unsigned int c_sidekick = 0x4;
  static constexpr unsigned int c_enemyBody = 0x8;
  static constexpr unsigned int c_enemyHitLocations = 0x20 | 0x40;
  static constexpr unsigned int c_playerVehicle = 0x100;
  static constexpr unsigned int c_backgroundObject = 0x1000;
  static constexpr unsigned int c_shieldAll = 0x80000;
  static constexpr unsigned int c_shieldNonMissile = 0x100000;
  static constexpr unsigned int c_reflectionShield = 0x200000;
  static constexpr unsigned int c_warpGate = 0x8000000;
  // What can take a weapon's hit: the creatures (player, sidekick, enemy bodies and hit locations, the
  // player's vehicle), the world objects (background incidentals, warp gates) and the shields.
  static constexpr unsigned int c_creatureMask = 0x16D;
  static constexpr unsigned int c_worldObjectMask = 0x8001000;
  static constexpr unsigned int c_shieldMask = 0x380000;
  // What each handler acts on: a direct shot on all three (world objects and shields taking incidental damage);
  // an area shot explodes on creatures and shields; a charged shot and an explosion reach the creatures and
  // the reflection shields (and the charged shot the world objects), not the plain shields.
  static constexpr unsigned int c_directMask = c_creatureMask | c_worldObjectMask | c_shieldMask;
  static constexpr unsigned int c_incidentalMask = c_worldObjectMask | c_shieldMask;
  static constexpr unsigned int c_creatureOrShieldMask = c_creatureMask | c_shieldMask;
  static constexpr unsigned int c_creatureOrReflectionMask = c_creatureMask | c_reflectionShield;
  static constexpr unsigned int c_chargedMask = c_creatureOrReflectionMask | c_worldObjectMask;
  // Who hears an impact (creature message 5): the soldiers, machines and bosses.
  static constexpr std::uint64_t c_impactListeners = 0x79D0FFC00ull;
  // An impact moved this far off the surface along its normal.
  static constexpr float c_surfaceOffset = 0.01f;

  // Disabled.
  gmWeaponCollisionHandler() = default;
  virtual ~gmWeaponCollisionHandler() = default;
  gmWeaponCollisionHandler(const gmWeaponCollisionHandler&) = delete;
  gmWeaponCollisionHandler& operator=(const gmWeaponCollisionHandler&) = delete;

  // Tells the creatures near the point that something struck there; the base tells nobody.
  virtual void BroadcastImpactMessage(const mlVector3D&) {}
  virtual void Destroy() {}

  void Enable() { m_enabled = true; }
  void Disable() { m_enabled = false; }
  bool IsEnabled() const { return m_enabled; }

  // Every weapon type's impacts are heard.
  static bool ShouldBroadcastImpact(gmWeaponTypes::WeaponType) { return true; }
  // Creature message 5 from `position` to the listeners within the projectile weapon's "BroadcastRangeImpact",
  // each after a random delay below 0.5 to 1 s (one draw of the shared random generator); nothing, and no
  // draw, for a range of 0 or less or a projectile without a weapon attribute.
  static void BroadcastImpact(const gmWeaponProjectileBase2* projectile, const mlVector3D& position);
  // The same within `range` (a laid mine's blast, heard by its weapon's range).
  static void BroadcastImpact(float range, const mlVector3D& position);
  // The type bits of the material an event reports (0 without one).
  static unsigned int TypeBits(const plCollisionEvent& event);
  // The impact of a contact: its position and normal, the projectile's axis of travel (the first row of its
  // logic's matrix), hit code -1, no object, no surface flags.
  static gmSurfaceImpactManager::ImpactEvent MakeImpactEvent(const gmWeaponProjectileBase2* projectile,
                                                             const mlVector3D& position, const mlVector3D& normal);
  // A surface impact of `kind` for the event, marked as a direct hit (hit code 1) on the struck material's
  // surface-type bits; nothing without the level's surface impact manager.
  static void SpawnSurfaceImpact(gmSurfaceImpactManager::ImpactEvent& impact, const plCollisionEvent& event,
                                 gmSurfaceImpactManager::gmImpactType kind);

 private:
  bool m_enabled = false;
};
