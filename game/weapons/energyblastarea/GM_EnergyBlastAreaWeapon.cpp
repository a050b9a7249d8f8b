/*
 * Splits a shot over the trigger: Fire lights the muzzle, Update keeps it on the gun, and UnFire
 * reserves a projectile and launches it. Reset puts the glow out.
 */
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaWeapon.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

gmEnergyBlastAreaWeapon::gmEnergyBlastAreaWeapon(const gmDataDrivenEffectHandle* muzzle) {
  if (muzzle != nullptr) m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription);
}

gmEnergyBlastAreaWeapon::~gmEnergyBlastAreaWeapon() {
  delete m_muzzle;
}

bool gmEnergyBlastAreaWeapon::Fire() {
  // A gun without a muzzle effect still reports success, as the shot itself comes from UnFire.
  if (m_muzzle == nullptr) return true;
  m_block.Place(GetGunPosition(), GetGunOrientation());
  m_muzzle->StartEffect();
  return true;
}

void gmEnergyBlastAreaWeapon::Update(float) {
  if (m_muzzle != nullptr) m_block.Place(GetGunPosition(), GetGunOrientation());
}

int gmEnergyBlastAreaWeapon::UnFire(float) {
  gmWeaponManagerBase2* manager = GetWeaponManager();
  gmWeaponProjectileBase2* projectile = manager != nullptr ? manager->ReserveProjectile() : nullptr;
  if (projectile == nullptr) return 0;
  InitialiseProjectileForFiring(projectile);
  // Runs after the launch setup because the trail starts at the position held by the projectile's
  // logic.
  projectile->InitEffects(manager->GetWeaponLevel());
  return 1;
}

void gmEnergyBlastAreaWeapon::Reset() {
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
}
