/*
 * Fires a blaster in one of two ways, chosen at construction. A weapon that fires on press shoots
 * from Fire at charge 1. A charging one starts its charge-up effect and looping sound in Fire,
 * lets Update drive them by the charge, and releases the shot in UnFire; m_charging marks the time
 * between the two calls.
 */
#include "game/weapons/machinegun/GM_MachineGunWeapon.h"

#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <algorithm>

gmMachineGunWeapon::gmMachineGunWeapon(const gmDataDrivenEffectHandle* muzzle, bool firesOnPress,
                                       const gmDataDrivenEffectHandle* chargeUp)
    : m_firesOnPress(firesOnPress) {
  m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_muzzleBlock, s_ChargingFireEffectParametersDescription);
  if (chargeUp != nullptr)
    m_chargeUp = new gmDataDrivenEffectInstance(chargeUp, m_chargeUpBlock, s_ChargingFireEffectParametersDescription);
}

gmMachineGunWeapon::~gmMachineGunWeapon() {
  delete m_muzzle;
  delete m_chargeUp;
}

void gmMachineGunWeapon::StopChargingSound() {
  if (m_chargingSound == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_chargingSound, true);
  // Cleared even when there is no sound player, so a later Fire can start a new loop and a second
  // stop does nothing.
  m_chargingSound = 0;
}

void gmMachineGunWeapon::Update(float) {
  const mlQuaternion q = GetGunOrientation();
  const mlVector3D p = GetGunPosition();
  const mlVector3D forward = q.TransformVectorX();
  if (m_firesOnPress) {
    m_muzzleBlock.position = p;
    m_muzzleBlock.forward = forward;
    m_muzzleBlock.orientation = q;
    m_muzzleBlock.charge = 1.0f;
    return;
  }
  if (!m_charging) {
    m_muzzleBlock.position = p;
    m_muzzleBlock.forward = forward;
    m_muzzleBlock.orientation = q;
    // Between charges the muzzle block keeps following the gun, so the flash has a current place
    // and the charge of the shot.
    m_muzzleBlock.charge = m_charge;
    return;
  }
  if (m_chargeUp == nullptr) return;
  m_chargeUpBlock.position = p;
  m_chargeUpBlock.forward = forward;
  m_chargeUpBlock.orientation = q;
  m_chargeUpBlock.charge = m_charge;
  if (m_charge > c_shakeCharge) {
    // Only the part above the threshold counts, so the shake grows from nothing: 0.25 above it
    // gives (0, 0.2, 0.4).
    const float x = m_charge - c_shakeCharge;
    gmScriptRoutines::AddWorldShake(p, c_shakeNear, c_shakeFar, mlVector3D(0.0f, 0.8f * x, 1.6f * x));
  }
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (m_chargingSound != 0 && loops != nullptr) {
    // Pitch and volume rise with the charge inside fixed limits: at charge 0.4 they are 1.0 and
    // 0.56, while at 1 the pitch is 2.5 and the volume is held to 0.8.
    loops->SetVoicePitch(m_chargingSound, std::clamp(2.5f * m_charge, 0.25f, 4.0f), true);
    loops->SetVoiceVolume(m_chargingSound, std::clamp(1.4f * m_charge, 0.2f, 0.8f), true, true);
  }
}

void gmMachineGunWeapon::Reset() {
  m_muzzle->EndEffect();
  if (m_chargeUp != nullptr) m_chargeUp->EndEffect();
  StopChargingSound();
}

void gmMachineGunWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  if (projectile != nullptr) projectile->SetCharge(m_charge);
  m_muzzle->StartEffect();
}

bool gmMachineGunWeapon::Fire() {
  if (m_firesOnPress) {
    m_charge = 1.0f;
    return gmWeaponBase2::Fire();
  }
  // Calling Fire again while charging restarts nothing and still answers true.
  if (!m_charging) {
    m_charging = true;
    if (m_chargeUp != nullptr) m_chargeUp->StartEffect();
    gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
    if (m_chargingSound == 0 && loops != nullptr)
      m_chargingSound = loops->PlayVoiceImmediate(gmSoundID_AssaultBlaster_SuperHeavy_ChargeUp, 0.0f, false);
  }
  return true;
}

int gmMachineGunWeapon::UnFire(float) {
  if (m_firesOnPress) return 1;
  if (!m_charging) return 0;
  // Charging ends before a projectile is asked for, so the effect and the loop stop even when the
  // pool has none to give.
  m_charging = false;
  if (m_chargeUp != nullptr) m_chargeUp->EndEffect();
  StopChargingSound();
  m_muzzle->StartEffect();
  gmWeaponManagerBase2* manager = GetWeaponManager();
  gmWeaponProjectileBase2* projectile = manager != nullptr ? manager->ReserveProjectile() : nullptr;
  if (projectile == nullptr) return 0;
  InitialiseProjectileForFiring(projectile);
  // The manager's level is its weapon type, by which the bullet chooses its fire sound.
  projectile->InitEffects(manager->GetWeaponLevel());
  return 1;
}
