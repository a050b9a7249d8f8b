// What a launcher shell's direct hit on a creature or object means, shared by the cannon's and the impact
// gun's shells: the material bits that take part, and the damage ("Damage1") dealt to a creature or an
// incidental object, never to the shell's owner; a reflection shield rings and takes nothing.
#pragma once
#include "game/weapons/GM_WeaponTypes.h"

class gmLauncherProjectile;
class gmWeaponProjectileBase2;
class plCollisionEvent;

namespace gmLauncherDirectHit {

// Creatures, background objects, warp gates and reflection shields.
constexpr unsigned int c_takesPart = 0x0820116D;
// Creatures and reflection shields.
constexpr unsigned int c_creatureOrReflection = 0x0020016D;
constexpr unsigned int c_reflection = 0x00200000;
constexpr unsigned int c_worldObject = 0x08001000;

enum Outcome {
  // The material does not take part.
  Outcome_None,
  // A creature-side material with no damage taker, or the owner: nothing happens.
  Outcome_Passed,
  // A reflection shield: "Ricochet" and no damage.
  Outcome_Reflected,
  // Damage dealt (or an object without a damage taker).
  Outcome_Struck,
};

// The hit by the projectile's weapon type and its manager's hit type, "Ricochet" played on a reflection shield.
Outcome Strike(gmLauncherProjectile& projectile, const plCollisionEvent& event, gmWeaponTypes::WeaponType type);
// Off a reflection shield: ("Ricochet" when asked) the shot moved 2 units along its mirrored course and turned onto it,
// its motion told of the push, and its collision teleported there; no damage.
void Ricochet(gmWeaponProjectileBase2& projectile, const plCollisionEvent& event, bool sound);
// Sub-damage `index` of the projectile's launcher tuning with no positions (0 without one).
float DamageValue(const gmWeaponProjectileBase2& projectile, int index);

}  // namespace gmLauncherDirectHit
