/*
 * Makes a bolt deal damage by its charge when it hits. Scene and object hits share one path:
 * damage to a fitting taker, then the standard hit, then the bolt goes back to its weapon.
 * m_chargePower drives both the look of the bullet effect and the amount dealt.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_Damage.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModel.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/launcher/GM_LauncherDirectHit.h"
#include "game/weapons/launcher/GM_LauncherManager.h"

void gmLauncherProjectile_Damage::UpdateEffects() {
  gmLauncherProjectile::UpdateEffects();
  m_block.charge = m_chargePower;
}

void gmLauncherProjectile_Damage::SceneCollisionHandler(const plCollisionEvent& event) {
  // The hit itself gives the shot back to its weapon.
  ObjectCollisionHandler(event);
}

void gmLauncherProjectile_Damage::ObjectCollisionHandler(const plCollisionEvent& event) {
  using namespace gmLauncherDirectHit;
  const unsigned int bits = gmWeaponCollisionHandler::TypeBits(event);
  auto* manager = dynamic_cast<gmLauncherManager*>(GetManager());
  gmCreatureBase* owner = gmLauncherManager::OwnerOf(this);
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  // Damage needs all of these: a material that takes part and is a world object, creature or
  // reflection, a taker other than the shooter, and a launcher manager. A hit that fails one still
  // goes on to StandardHit and is reclaimed.
  if ((bits & c_takesPart) != 0 && ((bits & (c_worldObject | c_creatureOrReflection)) != 0) && taker != nullptr &&
      taker != static_cast<gmTakeDamageBase*>(owner) && manager != nullptr) {
    const plCollisionEntity* entity = event.GetOtherEntity();
    const plCollisionModel* model = entity != nullptr ? entity->GetCollisionModel() : nullptr;
    // The model's centre is local, so the entity's matrix brings it into the world. Without a
    // model the taker's position serves, with radius 0.
    const mlVector3D centre = model != nullptr ? entity->GetMatrix().TransformPoint(model->GetCenter()) : taker->GetPosition();
    const float radius = model != nullptr ? model->GetRadius() : 0.0f;
    // Null for world objects even if the taker is a creature; the rating is then asked without
    // one.
    auto* creature = (bits & c_worldObject) == 0 ? dynamic_cast<gmCreatureBase*>(taker) : nullptr;
    const gmWeaponLogicAttribute_Launcher* launcher = manager->GetLauncherAttribute();
    gmWeaponDamageAttribute* rating = launcher != nullptr ? launcher->GetDamage(0) : nullptr;
    gmDamageDetails record;
    record.attacker = owner;
    record.weaponOwner = owner;
    record.weapon = GetWeapon();
    record.victim = taker;
    record.hitType = manager->GetHitType();
    record.weaponType = manager->GetWeaponType();
    record.position = event.GetPosition();
    // A charge of 0.5 with a rating of 40 deals 20. Without a rating the amount is 0, but
    // TakeDamage is still called.
    record.amount = m_chargePower * (rating != nullptr ? rating->GetDamageValue(event.GetPosition(), centre, radius, creature) : 0.0f);
    // Points from the shooter to the target's centre, not along the bolt's path.
    if (owner != nullptr) record.direction = gmDamageDetails::DirectionBetween(owner->GetPosition(), centre);
    taker->TakeDamage(record);
  }
  StandardHit(event);
  if (gmWeaponBase2* weapon = GetWeapon()) weapon->ReclaimProjectile(this);
  DisableCollision();
}
