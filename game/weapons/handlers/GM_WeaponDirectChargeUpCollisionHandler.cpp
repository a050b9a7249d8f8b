/*
 * Resolves the hits of a shot that deals a fixed direct damage and, when charged far enough, adds
 * a blast. Both collision entry points check the handler and projectile first, then show the
 * impact, damage what was struck, place the blast and finish the projectile. A shot turned by a
 * reflection shield leaves before the damage, so it has no blast and stays in flight. Weapon,
 * manager and attribute are looked up through the projectile at each event, and a missing one
 * falls back to a neutral value.
 */
#include "game/weapons/handlers/GM_WeaponDirectChargeUpCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmWeaponDirectChargeUpCollisionHandlerImpl {

constexpr gmSoundList::soundPriority c_oneShotPriority = 5;

// The projectile is dereferenced without a test here and in OwnerOf, so it must not be null; both
// collision handlers check m_projectile before they get here.
gmWeaponManagerBase2* ManagerOf(const gmWeaponProjectileBase2* projectile) {
  const gmWeaponBase2* weapon = projectile->GetWeapon();
  return weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
}

gmCreatureBase* OwnerOf(const gmWeaponProjectileBase2* projectile) {
  const gmWeaponBase2* weapon = projectile->GetWeapon();
  return weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
}

gmWeaponTypes::WeaponType TypeOf(const gmWeaponManagerBase2* manager) {
  return manager != nullptr ? manager->GetWeaponType() : gmWeaponTypes::WeaponType_None;
}

gmWeaponTypes::HitType HitOf(const gmWeaponManagerBase2* manager) {
  return manager != nullptr ? manager->GetHitType() : gmWeaponTypes::HitType_Default;
}

}  // namespace gmWeaponDirectChargeUpCollisionHandlerImpl

// The cast gives null when the weapon carries another kind of damage attribute, so callers treat
// that the same as having no weapon, manager or attribute.
const gmWeaponDamageAttribute_DirectChargeUp* gmWeaponDirectChargeUpCollisionHandler::Attribute() const {
  const gmWeaponManagerBase2* manager = gmWeaponDirectChargeUpCollisionHandlerImpl::ManagerOf(m_projectile);
  const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
  return attribute != nullptr ? dynamic_cast<const gmWeaponDamageAttribute_DirectChargeUp*>(attribute->damageAttribute)
                              : nullptr;
}

// Without the attribute a hit still goes through its whole course, but with 0 damage.
float gmWeaponDirectChargeUpCollisionHandler::DamageMin() const {
  const gmWeaponDamageAttribute_DirectChargeUp* attribute = Attribute();
  return attribute != nullptr ? attribute->damageMin : 0.0f;
}

bool gmWeaponDirectChargeUpCollisionHandler::ChargeBlast(const mlVector3D& position, float charge) {
  const gmWeaponDamageAttribute_DirectChargeUp* attribute = Attribute();
  // A charge exactly at the threshold makes no blast. The negated comparison also turns away a NaN
  // charge.
  if (attribute == nullptr || !(charge > attribute->explosionStartTime)) return false;
  // The share of the way from threshold to full charge: with a threshold of 0.5 and a charge of
  // 0.75, span is 0.5 and f is 0.5. f is 1 at a charge of 1 and isn't capped above that.
  const float span = 1.0f - attribute->explosionStartTime;
  // A threshold at or past full charge leaves no span to grow over: the blast is at its largest.
  const float f = span > 0.0f ? (charge - attribute->explosionStartTime) / span : 1.0f;
  gmAreaDamageSystem* areas = gmAreaDamageSystem::s_instance;
  if (areas == nullptr) return false;
  mlVector3D centre = position;
  // The radius grows linearly and the damage with the square of f. At f = 0.5 the end radius is 2
  // + half of explosionRange, while the full damage is 10 + a quarter of damageRange. The blast
  // carries its own weapon type, not that of the shot.
  areas->RegisterAreaDamage(centre, c_blastStartRadius, c_blastStartRadius + attribute->explosionRange * f,
                            c_blastEdgeDamage, c_blastEdgeDamage + attribute->damageRange * f * f,
                            gmWeaponDirectChargeUpCollisionHandlerImpl::OwnerOf(m_projectile),
                            gmWeaponTypes::WeaponType_ExplosionBlast, false, 0);
  return true;
}

// The blast comes first because it reads the charge and the owner through the projectile, which
// Finish hands back to its weapon.
void gmWeaponDirectChargeUpCollisionHandler::FinishCharged(const mlVector3D& position) {
  ChargeBlast(position, m_projectile->GetCharge());
  Finish();
}

void gmWeaponDirectChargeUpCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  using namespace gmWeaponDirectChargeUpCollisionHandlerImpl;
  if (!IsEnabled() || m_projectile == nullptr) return;
  const unsigned int bits = TypeBits(event);
  if ((bits & c_chargedMask) == 0) return;
  // The user data is taken as a gmTakeDamageBase with no run-time check, so whoever sets it must
  // store exactly that base pointer.
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  gmCreatureBase* owner = OwnerOf(m_projectile);
  gmWeaponManagerBase2* manager = ManagerOf(m_projectile);
  const mlVector3D contact = event.GetPosition();

  if ((bits & c_creatureOrReflectionMask) != 0) {
    // A hit on nothing damageable or on the firer is dropped before any effect, and the shot flies
    // on. The owner is cast to the same base so that the two addresses can be compared.
    if (struck == nullptr || (owner != nullptr && struck == static_cast<gmTakeDamageBase*>(owner))) return;
    gmSurfaceImpactManager::ImpactEvent impact = MakeImpactEvent(m_projectile, contact, event.GetNormal());
    bool damage = true;
    // The order of these tests decides an event with several bits: world object wins over
    // reflection shield, and that over a plain shield. What is left is a creature hit.
    if ((bits & c_worldObjectMask) != 0) {
      BroadcastImpactMessage(contact);
      SpawnSurfaceImpact(impact, event, gmSurfaceImpactManager::ImpactType_Default);
      m_projectile->WorldImpactOccur(impact);
    } else if ((bits & c_reflectionShield) != 0) {
      if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
        sounds->PlayVoice(gmSoundID_Ricochet, contact, true, c_oneShotPriority, false, false);
      BroadcastImpactMessage(contact);
      // The impact is lifted off the surface along the normal before it is spawned; the contact
      // itself stays unchanged for the record below.
      impact.position = contact + event.GetNormal() * c_surfaceOffset;
      SpawnSurfaceImpact(impact, event, gmSurfaceImpactManager::ImpactType_Default);
      Bounce(event);
      damage = false;
      // A player's ability is told of the reflected shot through a record of no damage. The record
      // is local and dropped afterwards, so changes made to it have no effect on this hit.
      if (auto* player = dynamic_cast<gmMorphonCreature*>(struck)) {
        if (gmGizmiteAbility* ability = player->GetGizmiteAbility(c_reflectionAbilitySlot)) {
          gmDamageDetails record = ReflectionRecord(owner, player, contact);
          ability->ModifyDamage(record);
        }
      }
    } else if ((bits & c_shieldMask) != 0) {
      BroadcastImpactMessage(contact);
      m_projectile->WorldImpactOccur(impact);
    } else {
      BroadcastImpactMessage(contact);
      m_projectile->ObjectImpactOccur(impact);
    }
    // A reflected shot leaves without Finish: the projectile and this handler stay live for its
    // next hit.
    if (!damage) return;

    // The record is filled by hand because the direct damage is DamageMin whatever the charge or
    // distance.
    gmDamageDetails record;
    record.attacker = owner;
    record.weaponOwner = owner;
    record.weapon = m_projectile->GetWeapon();
    record.victim = struck;
    record.position = contact;
    record.amount = DamageMin();
    record.hitType = static_cast<int>(HitOf(manager));
    record.weaponType = static_cast<int>(TypeOf(manager));
    if (owner != nullptr)
      record.direction = gmDamageDetails::DirectionBetween(owner->GetPosition(), struck->GetPosition());
    // The body part is filled in only when the event names a hit location and its sub-entity
    // really is one; otherwise the record keeps its defaults.
    if ((bits & c_enemyHitLocations) != 0) {
      if (const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(event.GetSubEntityThat())) {
        record.bodyPart = location->GetBodyPart();
        record.hitLocationData = location->userData;
      }
    }
    // The direct damage is dealt before the blast is registered, and while the projectile has not
    // yet been given back.
    struck->TakeDamage(record);
    FinishCharged(contact);
    return;
  }
  // A world object with neither a creature nor a reflection bit takes incidental damage of the
  // same fixed amount. With no damageable object behind it, the shot is not finished here.
  if ((bits & c_worldObjectMask) != 0 && struck != nullptr) {
    gmDamageDetails::ApplyIncidental(event, contact, TypeOf(manager), HitOf(manager), DamageMin(), owner, struck);
    FinishCharged(contact);
  }
}

void gmWeaponDirectChargeUpCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  using namespace gmWeaponDirectChargeUpCollisionHandlerImpl;
  if (!IsEnabled() || m_projectile == nullptr) return;
  const mlVector3D contact = event.GetPosition();
  BroadcastImpactMessage(contact);
  gmWeaponManagerBase2* manager = ManagerOf(m_projectile);
  gmSurfaceImpactManager::ImpactEvent impact =
      MakeImpactEvent(m_projectile, contact + event.GetNormal() * c_surfaceOffset, event.GetNormal());
  SpawnSurfaceImpact(impact, event,
                     manager != nullptr ? manager->GetImpactType() : gmSurfaceImpactManager::ImpactType_Default);
  // Of the scene, only a background object can take direct damage here. It is dealt at the centre
  // used in the SceneDamageTaker call, not at the contact; the radius is not used further.
  if ((TypeBits(event) & c_backgroundObject) != 0) {
    mlVector3D centre;
    float radius = 0.0f;
    if (gmTakeDamageBase* taker = gmAreaDamageCollisionHandler::SceneDamageTaker(event, centre, radius))
      gmDamageDetails::ApplyIncidental(event, centre, TypeOf(manager), HitOf(manager), DamageMin(),
                                       OwnerOf(m_projectile), taker);
  }
  // FinishCharged isn't used because the projectile must hear of the world impact between the
  // blast and Finish. The blast sits at the contact itself, not at the lifted impact position.
  ChargeBlast(contact, m_projectile->GetCharge());
  m_projectile->WorldImpactOccur(impact);
  Finish();
}
