/*
 * Turns one hit into a filled damage record and passes it straight to the target's TakeDamage.
 * Plain hits are filled from the caller's arguments, while projectile hits take their amount,
 * types and attacker from the projectile's weapon and that weapon's manager. A hit on a creature
 * can also gain the body part struck before it is delivered. Each record is a local of the call,
 * gone when the call returns.
 */
#include "game/actors/GM_DamageDetails.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

namespace {

// The weapon's manager, null when the projectile has no weapon or the weapon no manager.
gmWeaponManagerBase2* DamageManagerOf(const gmWeaponBase2* weapon) {
  return weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
}

// The projectile's weapon, its manager's types and its damage attribute's value; a missing weapon, manager or
// attribute deals nothing rather than reading through null.
void DamageFillFromProjectile(gmDamageDetails& record, gmWeaponProjectileBase2* projectile, const mlVector3D& a,
                              const mlVector3D& b, float charge, gmCreatureBase* victim) {
  gmWeaponBase2* weapon = projectile->GetWeapon();
  gmWeaponManagerBase2* manager = DamageManagerOf(weapon);
  gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
  gmWeaponDamageAttribute* damage = attribute != nullptr ? attribute->damageAttribute : nullptr;
  // The victim handed on is null when the target is not a creature, so an attribute's
  // GetDamageValue has to cope with that.
  record.amount = damage != nullptr ? damage->GetDamageValue(a, b, charge, victim) : 0.0f;
  record.weapon = weapon;
  record.projectile = projectile;
  record.position = a;
  // Without a manager the record keeps its defaults, hit type 1 and weapon type -1.
  if (manager != nullptr) {
    record.hitType = static_cast<int>(manager->GetHitType());
    record.weaponType = static_cast<int>(manager->GetWeaponType());
  }
  // A projectile's attacker and weaponOwner are the same creature. DamageRecordOf sets the
  // attacker alone, which is how a taker can tell a blow from a shot.
  record.attacker = weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
  record.weaponOwner = record.attacker;
}

// The hit location the event struck, when its material is a hit location's and its sub-entity is one.
void DamageFillHitLocation(gmDamageDetails& record, const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  // Either bit of the 0x60 mask is enough: a material with 0x20 goes on, one with just 0x10 leaves
  // the body part at 0.
  if (material == nullptr ||
      (static_cast<unsigned int>(material->typeAttributes) & gmDamageDetails::c_hitLocationMaterials) == 0)
    return;
  const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(event.GetSubEntityThat());
  if (location == nullptr) return;
  record.bodyPart = location->GetBodyPart();
  record.hitLocationData = location->userData;
}

// A record of the given kind and amount, struck at a point by an attacker.
gmDamageDetails DamageRecordOf(const mlVector3D& position, gmWeaponTypes::WeaponType type,
                               gmWeaponTypes::HitType hit, float amount, gmCreatureBase* attacker,
                               gmTakeDamageBase* victim) {
  gmDamageDetails record;
  record.attacker = attacker;
  record.victim = victim;
  record.hitType = static_cast<int>(hit);
  record.weaponType = static_cast<int>(type);
  record.amount = amount;
  record.position = position;
  return record;
}

// A projectile's record on a creature, pointing from the weapon's owner to it.
gmDamageDetails ProjectileRecordOn(gmWeaponProjectileBase2* projectile, const mlVector3D& a, const mlVector3D& b,
                                   float charge, gmCreatureBase* victim) {
  gmDamageDetails record;
  DamageFillFromProjectile(record, projectile, a, b, charge, victim);
  record.victim = victim;
  // With no attacker there is no line to measure, so the direction stays at its default of (1, 0,
  // 0).
  if (record.attacker != nullptr)
    record.direction = gmDamageDetails::DirectionBetween(record.attacker->GetPosition(), victim->GetPosition());
  return record;
}

}  // namespace

mlVector3D gmDamageDetails::DirectionBetween(const mlVector3D& from, const mlVector3D& to) {
  mlVector3D direction = to - from;
  // The fixed fallback keeps the result at unit length, so a taker can scale it by a push strength
  // without testing for zero.
  if (!direction.NormaliseSafe()) return mlVector3D(1.0f, 0.0f, 0.0f);
  return direction;
}

void gmDamageDetails::ApplyIncidental(const plCollisionEvent&, mlVector3D position, gmWeaponTypes::WeaponType type,
                                      gmWeaponTypes::HitType hit, float amount, gmCreatureBase* attacker,
                                      gmTakeDamageBase* target) {
  if (target == nullptr) return;
  gmDamageDetails record = DamageRecordOf(position, type, hit, amount, attacker, target);
  target->TakeDamage(record);
}

void gmDamageDetails::Apply(const plCollisionEvent& event, mlVector3D position, gmWeaponTypes::WeaponType type,
                            gmWeaponTypes::HitType hit, float amount, gmCreatureBase* attacker,
                            gmCreatureBase* victim) {
  if (victim == nullptr) return;
  gmDamageDetails record = DamageRecordOf(position, type, hit, amount, attacker, victim);
  DamageFillHitLocation(record, event);
  victim->TakeDamage(record);
}

void gmDamageDetails::ApplyIncidental(const plCollisionEvent&, gmWeaponProjectileBase2* projectile, mlVector3D a,
                                      mlVector3D b, float charge, gmTakeDamageBase* target) {
  if (projectile == nullptr || target == nullptr) return;
  gmDamageDetails record;
  // The target is not a gmCreatureBase, so the rating gets a null victim. The record's own victim
  // is set afterwards, and its direction keeps the default.
  DamageFillFromProjectile(record, projectile, a, b, charge, nullptr);
  record.victim = target;
  target->TakeDamage(record);
}

void gmDamageDetails::Apply(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile, mlVector3D a,
                            mlVector3D b, float charge, gmCreatureBase* victim) {
  if (projectile == nullptr || victim == nullptr) return;
  gmDamageDetails record = ProjectileRecordOn(projectile, a, b, charge, victim);
  DamageFillHitLocation(record, event);
  // This must follow both fills, since it reads the body part and scales the rated amount: a shot
  // rated 12 deals 120 to the head. The overload for known hit locations applies no such factor.
  if ((record.bodyPart & c_bodyPartHead) != 0 && record.weaponType == gmWeaponTypes::WeaponType_SniperRifle)
    record.amount *= c_headShotFactor;
  victim->TakeDamage(record);
}

void gmDamageDetails::Apply(gmWeaponProjectileBase2* projectile, mlVector3D a, mlVector3D b, float charge, int bodyPart,
                            void* hitLocationData, gmCreatureBase* victim) {
  if (projectile == nullptr || victim == nullptr) return;
  gmDamageDetails record = ProjectileRecordOn(projectile, a, b, charge, victim);
  // The caller knows the location already, so no event is read and both values are stored as
  // given.
  record.bodyPart = bodyPart;
  record.hitLocationData = hitLocationData;
  victim->TakeDamage(record);
}
