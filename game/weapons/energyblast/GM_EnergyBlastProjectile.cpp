/*
 * Carries a bolt's light and sound from launch to hit. Setup starts the glow, InitEffects plays
 * the fire sounds and the trail listed in the type's row, and Update moves the trail's voice after
 * the base flight step. Both impact callbacks meet in Impact, which ends these effects before
 * passing the hit to the weapon's manager. m_trailVoice ties the steps together: 0 means no trail
 * runs, and StartTrail and EndEffects reset it whenever they stop a voice.
 */
#include "game/weapons/energyblast/GM_EnergyBlastProjectile.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

namespace gmEnergyBlastProjectileImpl {

// Whether a positional looping slot is free: the looping player stops the program when none is, and a bolt
// goes without its trail rather than end the game.
bool TrailSlotFree() {
  // A slot counts as free when its in-use flag is clear; one is enough, so the scan stops there.
  for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
    if ((gmLoopingSoundPlayer::GetSlot(i).flags & gmLoopingSoundPlayer::Flag_InUse) == 0) return true;
  }
  return false;
}

}  // namespace gmEnergyBlastProjectileImpl

gmEnergyBlastProjectile::gmEnergyBlastProjectile(const gmDataDrivenEffectHandle* bullet) {
  if (bullet != nullptr)
    m_bullet = new gmDataDrivenEffectInstance(bullet, m_block, s_ProjectileEffectParametersDescription);
}

// The effects end first because EndEffects still calls through m_bullet, and a looping trail has
// to be stopped by its voice number.
gmEnergyBlastProjectile::~gmEnergyBlastProjectile() {
  EndEffects();
  delete m_bullet;
}

void gmEnergyBlastProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  if (m_bullet != nullptr) m_bullet->StartEffect();
}

// The level is a weapon type here, since the energy blast manager returns its type from
// GetWeaponLevel. A type without a row gets neither sounds nor trail.
void gmEnergyBlastProjectile::InitEffects(int level) {
  const gmEnergyBlastManager::TypeData* row =
      gmEnergyBlastManager::FindTypeData(static_cast<gmWeaponTypes::WeaponType>(level));
  if (row == nullptr) return;
  const mlVector3D position = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    for (int i = 0; i < 2; ++i) {
      if (row->fireSounds[i] == gmSoundID_None) continue;
      // The row's doppler flag governs the first sound alone; the second is passed true.
      player->PlayVoice(row->fireSounds[i], position, i == 0 ? row->fireDoppler : true, c_firePriority, false, false);
    }
  }
  StartTrail(row->trail, row->trailPriority);
}

void gmEnergyBlastProjectile::StartTrail(gmSoundID trail, int priority) {
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (trail == gmSoundID_None || loops == nullptr) return;
  // A bolt fired again before its trail ended keeps one trail.
  if (m_trailVoice != 0) loops->StopVoice(m_trailVoice, false);
  // Cleared before the slot test, so a bolt that finds no free slot doesn't keep the number of a
  // stopped voice.
  m_trailVoice = 0;
  const mlVector3D position = GetLogic() != nullptr ? GetLogic()->GetPosition() : mlVector3DZero;
  if (gmEnergyBlastProjectileImpl::TrailSlotFree())
    m_trailVoice = loops->PlayVoice(trail, position, true, priority, false, false);
}

bool gmEnergyBlastProjectile::Update(float dt) {
  const bool flying = gmWeaponProjectileBase2::Update(dt);
  MoveVoiceToLogic(m_trailVoice);
  return flying;
}

void gmEnergyBlastProjectile::UpdateEffects() {
  WriteFlightBlock(m_block);
}

// Impact and the destructor can both run this for one bolt; the second pass finds m_trailVoice at
// 0 and leaves the looping player alone.
void gmEnergyBlastProjectile::EndEffects() {
  if (m_bullet != nullptr) m_bullet->EndEffect();
  if (m_trailVoice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_trailVoice, false);
  m_trailVoice = 0;
}

void gmEnergyBlastProjectile::Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck) {
  // The manager is reached through the weapon. Without one the hit is still logged, as "a shot",
  // and the effects still end, but no flash is requested.
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmEnergyBlastProjectile: %s strikes %s at (%.2f, %.2f, %.2f)\n",
      manager != nullptr ? gmWeaponTypes::GetWeaponStringFromType(manager->GetWeaponType()) : "a shot", struck,
      static_cast<double>(event.position.x), static_cast<double>(event.position.y),
      static_cast<double>(event.position.z)));
  EndEffects();
  if (manager != nullptr) manager->ApplyImpact(event, this);
}

void gmEnergyBlastProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "the world");
}

void gmEnergyBlastProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) {
  Impact(event, "an object");
}
