// One application of damage: who hit whom, with what, where and how hard. Whatever hurts something fills one
// and hands it to the target's TakeDamage; takers copy what they keep.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmCreatureBase;
class gmTakeDamageBase;
class gmWeaponBase2;

class gmDamageDetails {
 public:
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
  // A second vector some takers pass on (a surface's normal); damage from weapons leaves it zero.
  mlVector3D secondVector = mlVector3DZero;
  float amount = 0.0f;
  // Unit direction of the blow, from the attacker towards the victim.
  mlVector3D direction = mlVector3D(1.0f, 0.0f, 0.0f);
  // How hard the blow pushes (melee and crashes).
  float pushStrength = 0.0f;
};
