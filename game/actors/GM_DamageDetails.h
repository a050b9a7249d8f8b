// One application of damage: who hit whom, with what, where and how hard. Whatever hurts something fills one
// and hands it to the target's TakeDamage; takers copy what they keep.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponTypes.h"

#include <cstdint>

class gmCreatureBase;
class gmTakeDamageBase;
class gmWeaponBase2;
class gmWeaponProjectileBase2;
class plCollisionEvent;

class gmDamageDetails {
 public:
  // The hit-location materials' type bits, and the head's body-part bit.
  static constexpr unsigned int c_hitLocationMaterials = 0x60;
  static constexpr std::int32_t c_bodyPartHead = 0x10;
  // A sniper-rifle shot to the head deals this many times its damage.
  static constexpr float c_headShotFactor = 10.0f;

  // Each builds a record, fills it and hands it to the target's TakeDamage; a null target takes nothing.
  // Damage that does not come from a projectile, at `position`, to an object that is not a creature (the
  // event is not read) and to a creature (the hit location the event struck read from it).
  static void ApplyIncidental(const plCollisionEvent& event, mlVector3D position, gmWeaponTypes::WeaponType type,
                              gmWeaponTypes::HitType hit, float amount, gmCreatureBase* attacker,
                              gmTakeDamageBase* target);
  static void Apply(const plCollisionEvent& event, mlVector3D position, gmWeaponTypes::WeaponType type,
                    gmWeaponTypes::HitType hit, float amount, gmCreatureBase* attacker, gmCreatureBase* victim);
  // A projectile's damage: its weapon's manager rates it (damage attribute at `a` and `b` with `charge`),
  // gives the hit and weapon types; the weapon's owner is the attacker. To an object that is not a creature;
  // to a creature, the direction then from the attacker to the victim and the struck hit location read from
  // the event (a sniper rifle's head shot dealing ten times); and to a creature whose struck hit location
  // the caller knows (beams).
  static void ApplyIncidental(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile, mlVector3D a,
                              mlVector3D b, float charge, gmTakeDamageBase* target);
  static void Apply(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile, mlVector3D a, mlVector3D b,
                    float charge, gmCreatureBase* victim);
  static void Apply(gmWeaponProjectileBase2* projectile, mlVector3D a, mlVector3D b, float charge, int bodyPart,
                    void* hitLocationData, gmCreatureBase* victim);

  // The unit vector from `from` to `to`; (1, 0, 0) when the two are one point (or too far apart to say).
  static mlVector3D DirectionBetween(const mlVector3D& from, const mlVector3D& to);

  // The creature that caused the damage (the firing weapon's owner).
  gmCreatureBase* attacker = nullptr;
  // The weapon that fired, when a projectile caused the damage.
  gmWeaponBase2* weapon = nullptr;
  // What takes the damage; a creature is cast from it where a taker needs one.
  gmTakeDamageBase* victim = nullptr;
  // The owner of `weapon`, kept beside the attacker for the takers that tell a shot from a blow.
  gmCreatureBase* weaponOwner = nullptr;
  // The single bit of the kind of hit, and the weapon or attack type (-1: none).
  int hitType = 1;
  int weaponType = -1;
  // The body-part bits of the hit location struck (0: none) and that location's data word.
  std::int32_t bodyPart = 0;
  void* hitLocationData = nullptr;
  // Melee only: the blow's place in its combo.
  std::int32_t attackValue = 0;
  // The point struck (or the point the amount was worked out for).
  mlVector3D position = mlVector3DZero;
  // A second vector some takers pass on (a surface's normal); the operations below leave it zero.
  mlVector3D secondVector = mlVector3DZero;
  float amount = 0.0f;
  // Unit direction of the blow, from the attacker towards the victim.
  mlVector3D direction = mlVector3D(1.0f, 0.0f, 0.0f);
  // How hard the blow pushes (melee and crashes).
  float pushStrength = 0.0f;
  // The projectile that caused the damage (a tractor beam's holds the body it hits), null for others.
  gmWeaponProjectileBase2* projectile = nullptr;
  // What the hit carries with it, by its type: 0x800 the vortex that pulls, 0x1000 the implosion that
  // engulfs; null otherwise.
  void* carriedObject = nullptr;
};
