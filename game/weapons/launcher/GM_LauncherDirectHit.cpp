/*
 * Sorts a shell's contact by its material bits into damage, a ring or nothing, and works out the
 * new course of a shot that bounces. Strike settles the outcome and takes its damage from
 * DamageValue, while Ricochet is a separate step that moves the shot. Strike does not move the
 * shell, so acting on the returned Outcome is left to the caller.
 */
#include "game/weapons/launcher/GM_LauncherDirectHit.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/launcher/GM_LauncherManager.h"
#include "game/weapons/launcher/GM_LauncherProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

float gmLauncherDirectHit::DamageValue(const gmWeaponProjectileBase2& projectile, int index) {
  const gmWeaponBase2* weapon = projectile.GetWeapon();
  // The cast gives null for a manager that is not a launcher's, and a missing link further on
  // carries null to the end, where it becomes 0.
  const auto* manager = weapon != nullptr ? dynamic_cast<const gmLauncherManager*>(weapon->GetWeaponManager()) : nullptr;
  const gmWeaponLogicAttribute_Launcher* launcher = manager != nullptr ? manager->GetLauncherAttribute() : nullptr;
  gmWeaponDamageAttribute* damage = launcher != nullptr ? launcher->GetDamage(index) : nullptr;
  return damage != nullptr ? damage->GetDamageValue(mlVector3DZero, mlVector3DZero, 0.0f, nullptr) : 0.0f;
}

gmLauncherDirectHit::Outcome gmLauncherDirectHit::Strike(gmLauncherProjectile& projectile,
                                                         const plCollisionEvent& event, gmWeaponTypes::WeaponType type) {
  const unsigned int bits = gmWeaponCollisionHandler::TypeBits(event);
  if ((bits & c_takesPart) == 0) return Outcome_None;
  const gmWeaponManagerBase2* manager = projectile.GetManager();
  const gmWeaponTypes::HitType hit = manager != nullptr ? manager->GetHitType() : gmWeaponTypes::HitType_Bullet;
  gmCreatureBase* owner = gmLauncherManager::OwnerOf(&projectile);
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  const mlVector3D at = event.GetPosition();
  if ((bits & c_creatureOrReflection) != 0) {
    // This test comes before the reflection test, so a shield without a damage taker, or with the
    // owner as taker, does not ring.
    if (taker == nullptr || taker == static_cast<gmTakeDamageBase*>(owner)) return Outcome_Passed;
    // A material with both a reflection and a world-object bit, such as 0x08200000, skips the ring
    // and is damaged below.
    if ((bits & c_reflection) != 0 && (bits & c_worldObject) == 0) {
      gmWeaponManagerBase2::PlayOneShot(gmSoundID_Ricochet, at);
      return Outcome_Reflected;
    }
    const float value = DamageValue(projectile, 0);
    if (auto* creature = dynamic_cast<gmCreatureBase*>(taker))
      gmDamageDetails::Apply(event, at, type, hit, value, owner, creature);
    else
      gmDamageDetails::ApplyIncidental(event, at, type, hit, value, owner, taker);
    return Outcome_Struck;
  }
  if (taker != nullptr) gmDamageDetails::ApplyIncidental(event, at, type, hit, DamageValue(projectile, 0), owner, taker);
  return Outcome_Struck;
}

void gmLauncherDirectHit::Ricochet(gmWeaponProjectileBase2& projectile, const plCollisionEvent& event, bool sound) {
  if (sound) gmWeaponManagerBase2::PlayOneShot(gmSoundID_Ricochet, event.GetPosition());
  gmWeaponLogic2* logic = projectile.GetLogic();
  if (logic == nullptr) return;
  const mlVector3D v = logic->GetVelocityNormalised();
  const mlVector3D& n = event.GetNormal();
  // Mirrors the course about the surface, which needs a unit normal: v = (0.6, -0.8, 0) on n = (0,
  // 1, 0) gives v * n = -0.8 and r = (0.6, 0.8, 0).
  const mlVector3D r = v - n * (2.0f * (v * n));
  logic->SetPositionAndOrientation(event.GetPosition() + r * 2.0f, mlQuaternionFromVectorRotation(mlVectorX, r));
  logic->SetImpactForce(r, event.GetTime());
  if (plCollisionHelper* helper = projectile.GetCollisionHelper())
    if (helper->entity != nullptr) helper->entity->Teleport();
}
