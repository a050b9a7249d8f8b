/*
 * Keeps a missile's trail and looping sound in step with its flight, from launch to explosion.
 * Setup starts both, Update moves the sound and UpdateEffects refreshes the block that the trail
 * instance was built on. Either kind of hit goes through Impact, which ends the effects, lets the
 * manager show the explosion and plays the sound for that kind. A voice number of zero means that
 * no loop is held.
 */
#include "game/weapons/missile/GM_MissileProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

// The block is declared before the trail pointer, so it is already constructed when the instance
// receives it.
gmMissileProjectile::gmMissileProjectile(const gmDataDrivenEffectHandle* trail)
    : m_trail(new gmDataDrivenEffectInstance(trail, m_block, s_ProjectileEffectParametersDescription)) {}

gmMissileProjectile::~gmMissileProjectile() {
  // Has to come before the delete, because it still uses the trail instance.
  EndEffects();
  delete m_trail;
}

bool gmMissileProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmWeaponAreaCollisionHandler(this, 0.0f));
}

void gmMissileProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_trail->StartEffect();
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_HeavyGrunt_MissileFire, position, 2);
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) {
    // A loop left from an earlier flight is stopped before its number is overwritten; afterwards
    // this missile could no longer reach it.
    if (m_trailVoice != 0) loops->StopVoice(m_trailVoice, false);
    m_trailVoice = loops->PlayVoice(gmSoundID_HeavyGrunt_MissileTrail, position, true,
                                    gmWeaponManagerBase2::c_oneShotPriority, false, false);
  }
}

bool gmMissileProjectile::Update(float dt) {
  // The result is kept instead of returned at once, so the sound is also moved on the step that
  // ends the flight.
  const bool flying = gmWeaponProjectileBase2::Update(dt);
  MoveVoiceToLogic(m_trailVoice);
  return flying;
}

void gmMissileProjectile::UpdateEffects() {
  WriteFlightBlock(m_block);
}

void gmMissileProjectile::EndEffects() {
  m_trail->EndEffect();
  // Makes a second call harmless for the sound, as when the destructor follows an impact.
  if (m_trailVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_trailVoice, false);
  m_trailVoice = 0;
}

void gmMissileProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event, gmSoundID sound) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmMissileProjectile: a missile explodes at (%.2f, %.2f, %.2f)\n", static_cast<double>(event.position.x),
      static_cast<double>(event.position.y), static_cast<double>(event.position.z)));
  EndEffects();
  // Without a weapon or manager there is no flash, yet the explosion sound below still plays.
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (manager != nullptr) manager->ApplyImpact(event, this);
  gmWeaponManagerBase2::PlayOneShot(sound, event.position);
}

void gmMissileProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, gmSoundID_Boom_Near);
}

void gmMissileProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, gmSoundID_Explosion_Debris);
}
