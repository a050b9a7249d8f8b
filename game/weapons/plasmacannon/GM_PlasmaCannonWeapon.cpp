/*
 * Drives the cannon through its four states around a single reserved beam. Fire begins the charge,
 * UnFire reserves and launches the beam, and Update carries the shot through flight and recovery
 * until Reset makes the cannon ready. One timer serves both the charge and the recovery, so it is
 * zeroed on entering either. The beam stays reserved during recovery, and Reset is what gives it
 * back.
 */
#include "game/weapons/plasmacannon/GM_PlasmaCannonWeapon.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonProjectile.h"

gmPlasmaCannonWeapon::gmPlasmaCannonWeapon(const gmDataDrivenEffectHandle* muzzle, gmSoundID chargeSound,
                                           bool ownerPassThrough)
    : m_chargeSound(chargeSound), m_ownerPassThrough(ownerPassThrough) {
  if (muzzle != nullptr) m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription);
}

gmPlasmaCannonWeapon::~gmPlasmaCannonWeapon() {
  delete m_muzzle;
}

bool gmPlasmaCannonWeapon::Fire() {
  if (m_state != State_Ready) return false;
  m_state = State_Charging;
  // Zero is also the cue for the charge-up sound in Update.
  m_timer = 0.0f;
  m_block.Place(GetGunPosition(), GetGunOrientation());
  if (m_muzzle != nullptr) m_muzzle->StartEffect();
  return true;
}

int gmPlasmaCannonWeapon::UnFire(float) {
  if (m_state != State_Charging) return 0;
  gmWeaponManagerBase2* manager = GetWeaponManager();
  auto* beam = manager != nullptr ? static_cast<gmPlasmaCannonProjectile*>(manager->ReserveProjectile()) : nullptr;
  if (beam == nullptr) {
    // Ends the muzzle glow and returns to ready; otherwise the cannon would stay charging with its
    // trigger already released.
    Reset();
    return 0;
  }
  m_beam = beam;
  InitialiseProjectileForFiring(beam);
  beam->InitEffects(manager->GetWeaponType());
  if (m_ownerPassThrough)
    if (gmWeaponLogic2_BeamRay* logic = beam->GetBeam()) logic->SetOwner(GetWeaponOwner());
  m_state = State_Firing;
  return 1;
}

void gmPlasmaCannonWeapon::Update(float dt) {
  switch (m_state) {
    case State_Ready:
      break;
    case State_Charging:
      m_block.Place(GetGunPosition(), GetGunOrientation());
      // The sound is tied to the first step of the charge: with steps of 0.02 the first call sees
      // 0 and plays it, the next sees 0.02 and does not.
      if (m_timer <= 0.0f) gmWeaponManagerBase2::PlayOneShot(m_chargeSound, GetGunPosition(), c_chargeVoices);
      m_timer += dt;
      break;
    case State_Firing:
      if (m_beam == nullptr) break;
      // The source is set before the update, so the ray is tested from where the gun is now.
      m_beam->SetSource(GetGunPosition(), GetGunOrientation().TransformVectorX());
      if (!m_beam->Update(dt)) {
        m_state = State_Recovering;
        m_timer = 0.0f;
      }
      // Also runs on the step that ends the beam, so the effect block gets the final tip.
      m_beam->UpdateEffects();
      break;
    case State_Recovering:
      m_timer += dt;
      // The limit must be exceeded: with steps of 0.25 the timer reads 0.25, 0.5 and 0.75, and the
      // third step resets.
      if (m_timer > c_recoveryTime) Reset();
      break;
  }
}

void gmPlasmaCannonWeapon::Reset() {
  m_state = State_Ready;
  m_timer = 0.0f;
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
  // There is no beam when the reset comes out of the charge. Otherwise its effects end before it
  // is given back, because another weapon may reserve it afterwards.
  if (m_beam == nullptr) return;
  m_beam->EndEffects();
  ReclaimProjectile(m_beam);
  m_beam = nullptr;
}
