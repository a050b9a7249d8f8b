/*
 * Runs a bolt gun's muzzle flash: firing places the block at the gun and then starts the effect,
 * and Update keeps placing it for owners in the following mask.
 */
#include "game/weapons/energyblast/GM_EnergyBlastWeapon.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmEnergyBlastWeapon::gmEnergyBlastWeapon(const gmDataDrivenEffectHandle* muzzle) {
  if (muzzle != nullptr) m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription);
}

gmEnergyBlastWeapon::~gmEnergyBlastWeapon() {
  delete m_muzzle;
}

void gmEnergyBlastWeapon::PlaceMuzzle() {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

void gmEnergyBlastWeapon::Update(float) {
  const gmCreatureBase* owner = GetWeaponOwner();
  // For other owners the block keeps the pose of the last shot, so their flash stays where it was
  // fired.
  if (m_muzzle != nullptr && owner != nullptr && owner->IsOfCreatureType(c_followingOwners)) PlaceMuzzle();
}

void gmEnergyBlastWeapon::Reset() {
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
}

void gmEnergyBlastWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  if (m_muzzle == nullptr) return;
  // Placed before the start, so the flash doesn't begin at the previous shot's pose.
  PlaceMuzzle();
  m_muzzle->StartEffect();
}
