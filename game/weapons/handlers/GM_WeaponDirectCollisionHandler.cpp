/*
 * Resolves the hits of a directly damaging projectile, against game objects and against the scene.
 * Each path filters the event, announces and shows the impact, deals damage and ends in Finish,
 * which returns the projectile and turns the handler off. A reflection shield is the exception:
 * the shot is bounced, deals no damage to the one struck and remains live. For object hits,
 * m_lastHitTime lets one accepted hit through per game time, so several contacts in the same
 * instant don't all count.
 */
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmWeaponDirectCollisionHandlerImpl {

constexpr gmSoundList::soundPriority c_oneShotPriority = 5;
// The build stops if an edit to the sound list shifts this entry, instead of another sound being
// played on a bounce.
static_assert(gmSoundID_Ricochet == 349, "the ricochet is sound 349 of the game's list");

// Without a game clock the time is constantly 0. The last hit starts at -1, so the first object
// hit is still accepted, and later ones are then taken as the same instant.
float Now() {
  return gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
}

// Unlike the handlers, this accepts a null projectile, and ManagerOf does too; each missing link
// gives null.
gmCreatureBase* OwnerOf(const gmWeaponProjectileBase2* projectile) {
  const gmWeaponBase2* weapon = projectile != nullptr ? projectile->GetWeapon() : nullptr;
  return weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
}

gmWeaponManagerBase2* ManagerOf(const gmWeaponProjectileBase2* projectile) {
  const gmWeaponBase2* weapon = projectile != nullptr ? projectile->GetWeapon() : nullptr;
  return weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
}

}  // namespace gmWeaponDirectCollisionHandlerImpl

void gmWeaponDirectCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  BroadcastImpact(m_projectile, position);
}

// The projectile is still used after it has been reclaimed, so ReclaimProjectile must not destroy
// it. Callers do everything that needs the projectile beforehand.
void gmWeaponDirectCollisionHandler::Finish() {
  if (gmWeaponBase2* weapon = m_projectile->GetWeapon()) weapon->ReclaimProjectile(m_projectile);
  m_projectile->DisableCollision();
  Disable();
}

// Mirrors the flight direction on the surface. With v = (0.6, -0.8, 0) and n = (0, 1, 0), n * v is
// -0.8 and r = (0.6, 0.8, 0), so the shot restarts at the contact plus (1.2, 1.6, 0). The normal
// must have unit length, or r is no true mirror image.
void gmWeaponDirectCollisionHandler::Bounce(const plCollisionEvent& event) {
  gmWeaponLogic2* logic = m_projectile->GetLogic();
  if (logic == nullptr) return;
  const mlVector3D v = logic->GetVelocityNormalised();
  const mlVector3D& n = event.GetNormal();
  const mlVector3D r = v - n * (2.0f * (n * v));
  // The orientation is the rotation that takes the X axis to r, so X is the shot's forward axis.
  logic->SetPositionAndOrientation(event.GetPosition() + r * c_bounceDistance,
                                   mlQuaternionFromVectorRotation(mlVectorX, r));
  logic->SetImpactForce(r, event.GetTime());
  // The entity is teleported last, once the logic holds the new position.
  if (plCollisionHelper* helper = m_projectile->GetCollisionHelper())
    if (helper->entity != nullptr) helper->entity->Teleport();
}

// The player must not be null, since its position is read whenever there is an owner.
gmDamageDetails gmWeaponDirectCollisionHandler::ReflectionRecord(gmCreatureBase* owner, gmCreatureBase* player,
                                                                 const mlVector3D& contact) {
  gmDamageDetails record;
  record.attacker = owner;
  record.weaponOwner = owner;
  record.victim = player;
  record.position = contact;
  record.amount = 0.0f;
  // Without an owner there is no place to come from: the record keeps its default direction.
  if (owner != nullptr)
    record.direction = gmDamageDetails::DirectionBetween(owner->GetPosition(), player->GetPosition());
  return record;
}

void gmWeaponDirectCollisionHandler::TellReflectingAbility(const plCollisionEvent& event, void* struck) {
  using namespace gmWeaponDirectCollisionHandlerImpl;
  auto* creature = dynamic_cast<gmCreatureBase*>(static_cast<gmTakeDamageBase*>(struck));
  // The type must equal the player's value exactly; a creature with further type bits is passed
  // over, as is anything that isn't a creature.
  if (creature == nullptr || creature->GetCreatureType() != c_playerCreatureType) return;
  auto* player = dynamic_cast<gmMorphonCreature*>(creature);
  gmGizmiteAbility* ability = player != nullptr ? player->GetGizmiteAbility(c_reflectionAbilitySlot) : nullptr;
  if (ability == nullptr) return;
  gmDamageDetails record = ReflectionRecord(OwnerOf(m_projectile), player, event.GetPosition());
  ability->ModifyDamage(record);
}

void gmWeaponDirectCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  using namespace gmWeaponDirectCollisionHandlerImpl;
  if (!IsEnabled() || m_projectile == nullptr) return;
  const float now = Now();
  // Exact equality is meant: contacts handled at one game time read the same value. It also keeps
  // a shot that has just bounced from striking again in that instant.
  if (m_lastHitTime == now) return;
  const unsigned int bits = TypeBits(event);
  if ((bits & c_directMask) == 0) return;
  auto* struck = static_cast<gmTakeDamageBase*>(event.GetUserData());
  if (struck == nullptr) return;
  gmCreatureBase* owner = OwnerOf(m_projectile);
  if (owner != nullptr && struck == static_cast<gmTakeDamageBase*>(owner)) return;

  // The time is stored only after all the filters. If the firer is touched first and an enemy
  // second at time 12.5, the first event returns above and the enemy is still hit.
  m_lastHitTime = now;
  const mlVector3D contact = event.GetPosition();
  gmSurfaceImpactManager::ImpactEvent impact = MakeImpactEvent(m_projectile, contact, event.GetNormal());
  gmWeaponManagerBase2* manager = ManagerOf(m_projectile);
  bool damage = true;
  // The first matching bit decides the effects, with world object before reflection shield before
  // plain shield. Only the reflection branch clears `damage`.
  if ((bits & c_worldObjectMask) != 0) {
    BroadcastImpactMessage(contact);
    SpawnSurfaceImpact(impact, event, gmSurfaceImpactManager::ImpactType_Default);
    m_projectile->WorldImpactOccur(impact);
  } else if ((bits & c_reflectionShield) != 0) {
    if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
      sounds->PlayVoice(gmSoundID_Ricochet, contact, true, c_oneShotPriority, false, false);
    BroadcastImpactMessage(contact);
    impact.position = contact + event.GetNormal() * c_surfaceOffset;
    SpawnSurfaceImpact(impact, event, gmSurfaceImpactManager::ImpactType_Default);
    // The impact is applied after its position was lifted off the shield, and before Bounce
    // changes where the projectile is.
    if (manager != nullptr) manager->ApplyImpact(impact, m_projectile);
    Bounce(event);
    damage = false;
    auto* creature = dynamic_cast<gmCreatureBase*>(struck);
    // A riot shield soldier loses shield health in place of the normal damage, which this branch
    // suppresses.
    if (creature != nullptr && creature->IsOfCreatureType(c_riotShieldSoldier)) {
      if (auto* soldier = dynamic_cast<gmActorMediumGrunt*>(creature->GetActor())) {
        const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
        gmWeaponDamageAttribute* rating = attribute != nullptr ? attribute->damageAttribute : nullptr;
        // Without a damage attribute the amount is 0, and the shield is still told of the strike.
        // With a health of 40 and an amount of 15, the value passed on is 25; nothing here stops
        // it from going below 0.
        const float amount = rating != nullptr ? rating->GetDamageValue(contact, contact, 0.0f, creature) : 0.0f;
        // The shield is told where it was struck.
        mlVector3D where = impact.position;
        soldier->SetRiotShieldHealth(soldier->GetRiotShieldHealth() - amount, &where);
        const int id = creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1;
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmWeaponDirectCollisionHandler: %s strikes the riot shield of %d for %.2f, shield health %.2f\n",
            manager != nullptr ? gmWeaponTypes::GetWeaponStringFromType(manager->GetWeaponType()) : "a shot", id,
            static_cast<double>(amount), static_cast<double>(soldier->GetRiotShieldHealth())));
      }
    }
    // This is called for whatever carries the reflection shield; it returns by itself unless that
    // is the player with an ability in the slot.
    TellReflectingAbility(event, struck);
  } else if ((bits & c_shieldMask) != 0) {
    BroadcastImpactMessage(contact);
    m_projectile->WorldImpactOccur(impact);
  } else {
    BroadcastImpactMessage(contact);
    m_projectile->ObjectImpactOccur(impact);
  }
  // Leaving here skips Finish, so the bounced projectile keeps its collision and handler.
  if (!damage) return;

  auto* creature = dynamic_cast<gmCreatureBase*>(struck);
  // Both the bit and the cast must agree for the full creature damage with hit location. A
  // creature bit on an object that isn't a gmCreatureBase falls through to incidental damage.
  if ((bits & c_creatureMask) != 0 && creature != nullptr) {
    gmDamageDetails::Apply(event, m_projectile, contact, contact, 0.0f, creature);
    // What the shot left an enemy: its health after the hit, and whether that ended it (the robot reports its own).
    const gmActorBase* actor = creature->GetActor();
    if (actor != nullptr && !creature->IsOfCreatureType(gmCreatureBase::c_playerType)) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmWeaponDirectCollisionHandler: creature %u of type 0x%llx struck, health %.2f%s\n",
          creature->GetUniqueGenerationID(), static_cast<unsigned long long>(creature->GetCreatureType()),
          static_cast<double>(actor->GetHealth()), actor->IsDead() ? ", dead" : ""));
    }
  } else if ((bits & (c_creatureMask | c_incidentalMask)) != 0)
    gmDamageDetails::ApplyIncidental(event, m_projectile, contact, contact, 0.0f, struck);
  // Reached even when neither branch dealt damage, so a shot that wasn't reflected always ends at
  // its first accepted object.
  Finish();
}

// The last hit time is neither tested nor set here; Finish turning the handler off is what stops a
// second hit.
void gmWeaponDirectCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  const mlVector3D contact = event.GetPosition();
  BroadcastImpactMessage(contact);
  const mlVector3D moved = contact + event.GetNormal() * c_surfaceOffset;
  gmSurfaceImpactManager::ImpactEvent impact = MakeImpactEvent(m_projectile, moved, event.GetNormal());
  const gmWeaponManagerBase2* manager = gmWeaponDirectCollisionHandlerImpl::ManagerOf(m_projectile);
  SpawnSurfaceImpact(impact, event,
                     manager != nullptr ? manager->GetImpactType() : gmSurfaceImpactManager::ImpactType_Default);

  const unsigned int bits = TypeBits(event);
  mlVector3D centre;
  float radius = 0.0f;
  // The taker is looked up for every scene hit, but the type bits below decide whether and how it
  // is damaged.
  gmTakeDamageBase* taker = gmAreaDamageCollisionHandler::SceneDamageTaker(event, centre, radius);
  if (taker != nullptr) {
    // A background object is damaged with its centre as the second point, an enemy body with the
    // lifted contact. An enemy taker that isn't a creature gets nothing.
    if ((bits & c_backgroundObject) != 0) {
      gmDamageDetails::ApplyIncidental(event, m_projectile, contact, centre, 0.0f, taker);
    } else if ((bits & (c_enemyBody | c_enemyHitLocations)) != 0) {
      if (auto* creature = dynamic_cast<gmCreatureBase*>(taker))
        gmDamageDetails::Apply(event, m_projectile, contact, moved, 0.0f, creature);
    }
  }
  // The projectile hears of the impact after the damage but before Finish gives it back.
  m_projectile->WorldImpactOccur(impact);
  Finish();
}
