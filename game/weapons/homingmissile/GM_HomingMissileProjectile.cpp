/*
 * Carries a homing missile's smoke, trail sound and explosion around the motion done by its logic.
 * Setup starts the smoke and InitEffects the sound; UpdateEffects then copies the logic's pose
 * into the block bound to the smoke, while Update moves the voice. Contact with the world or an
 * object ends in Impact, which reports to the weapon's manager and ends both effects.
 * UpdateAfterEffects then tells the manager when the missile can be released.
 */
#include "game/weapons/homingmissile/GM_HomingMissileProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

// The block is declared before the instance, so it is already constructed when it is bound here.
gmHomingMissileProjectile::gmHomingMissileProjectile(const gmDataDrivenEffectHandle* trail)
    : m_trail(new gmDataDrivenEffectInstance(trail, m_block, s_RocketProjectileEffectParametersDescription)) {}

gmHomingMissileProjectile::~gmHomingMissileProjectile() {
  delete m_trail;
  StopTrailVoice();
}

gmWeaponLogic2_HomingMissile* gmHomingMissileProjectile::GetHomingLogic() const {
  return dynamic_cast<gmWeaponLogic2_HomingMissile*>(GetLogic());
}

// Does nothing when the missile has no logic or one of another class.
void gmHomingMissileProjectile::SetTarget(gmCreatureBase* target) {
  if (gmWeaponLogic2_HomingMissile* logic = GetHomingLogic()) logic->SetTarget(target);
}

bool gmHomingMissileProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmWeaponAreaCollisionHandler(this, 0.0f));
}

void gmHomingMissileProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_trail->StartEffect();
}

void gmHomingMissileProjectile::InitEffects(int) {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr || GetLogic() == nullptr) return;
  // A pooled missile is used again and again: without this, a voice still playing would lose its
  // handle to the new one and could no longer be stopped here.
  StopTrailVoice();
  m_trailVoice = loops->PlayVoice(gmSoundID_HomingMissile_Trail, GetLogic()->GetPosition(), true,
                                  gmWeaponManagerBase2::c_oneShotPriority, false, false);
}

bool gmHomingMissileProjectile::Update(float dt) {
  const bool flying = gmWeaponProjectileBase2::Update(dt);
  // Moved after the base update, so that the sound sits at this frame's position and not the last
  // one.
  MoveVoiceToLogic(m_trailVoice);
  return flying;
}

bool gmHomingMissileProjectile::UpdateAfterEffects(float) {
  return m_trail->GetState() != gmDataDrivenEffectInstance::State_Stopped;
}

void gmHomingMissileProjectile::UpdateEffects() {
  const gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return;
  const mlVector3D p = logic->GetPosition();
  m_block.position = p;
  m_block.curvePosition = p;
  m_block.orientation = logic->GetOrientation();
  m_block.curveDirection = logic->GetMatrix().row0;
}

// A handle of 0 means no voice. It is cleared even when the sound player is gone, so repeated
// calls, as from EndEffects and then the destructor, do no harm.
void gmHomingMissileProjectile::StopTrailVoice() {
  if (m_trailVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_trailVoice, false);
  m_trailVoice = 0;
}

void gmHomingMissileProjectile::EndEffects() {
  m_trail->EndEffect();
  StopTrailVoice();
}

void gmHomingMissileProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmHomingMissileProjectile: a missile explodes at (%.2f, %.2f, %.2f)\n", static_cast<double>(event.position.x),
      static_cast<double>(event.position.y), static_cast<double>(event.position.z)));
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Boom, event.position);
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Boom_Near, event.position);
  // The weapon was set when the missile was fired; without it or its manager the booms still
  // sound, but no explosion is shown.
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (manager != nullptr) manager->ApplyImpact(event, this);
  EndEffects();
}

void gmHomingMissileProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event);
}

void gmHomingMissileProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event);
}
