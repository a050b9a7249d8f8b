/*
 * Carries a sniper shot's visual effect, sound and hit handling, while the attached logic supplies
 * its position and orientation. Setup starts the effect, UpdateEffects copies the logic's pose
 * into the parameter block the effect was built with, and a hit on the world or an object ends the
 * effect and passes the event to the weapon's manager.
 */
#include "game/weapons/sniperrifle/GM_SniperRifleProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

// The header declares m_block before m_shot, so the block is already constructed when the instance
// is given it; keep that order.
gmSniperRifleProjectile::gmSniperRifleProjectile(const gmDataDrivenEffectHandle* shot)
    : m_shot(new gmDataDrivenEffectInstance(shot, m_block, s_ProjectileEffectParametersDescription)) {}

gmSniperRifleProjectile::~gmSniperRifleProjectile() {
  delete m_shot;
}

bool gmSniperRifleProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_radius, new gmWeaponDirectCollisionHandler(this));
}

void gmSniperRifleProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_shot->StartEffect();
}

void gmSniperRifleProjectile::InitEffects(int level) {
  // The sound plays where the logic is, so the logic must be placed before this call; without a
  // logic it plays at the world origin.
  const mlVector3D position = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  switch (level) {
    case gmWeaponTypes::WeaponType_SniperJS:
      gmWeaponManagerBase2::PlayOneShot(gmSoundID_JetSniper_Snipe, position, 3);
      break;
    case gmWeaponTypes::WeaponType_SniperRifle:
      gmWeaponManagerBase2::PlayOneShot(gmSoundID_SniperRifle_Fire, position, 1);
      break;
    default:
      break;
  }
}

void gmSniperRifleProjectile::UpdateEffects() {
  const gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return;
  const mlQuaternion q = logic->GetOrientation();
  // The shot's local X axis is its forward: one turned to fly along world Y gets forward (0, 1, 0)
  // and back (0, -1, 0).
  const mlVector3D forward = q.TransformVectorX();
  m_block.position = logic->GetPosition();
  m_block.forward = forward;
  m_block.back = forward * -1.0f;
  m_block.orientation = q;
}

void gmSniperRifleProjectile::EndEffects() {
  m_shot->EndEffect();
}

void gmSniperRifleProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck) {
  // A shot without a weapon has no manager: the strike is still reported and the effect still
  // ends, but no impact is requested.
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSniperRifleProjectile: %s strikes %s at (%.2f, %.2f, %.2f)\n",
      manager != nullptr ? gmWeaponTypes::GetWeaponStringFromType(manager->GetWeaponType()) : "a shot", struck,
      static_cast<double>(event.position.x), static_cast<double>(event.position.y),
      static_cast<double>(event.position.z)));
  EndEffects();
  if (manager != nullptr) manager->ApplyImpact(event, this);
}

void gmSniperRifleProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "the world");
}

void gmSniperRifleProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "an object");
}
