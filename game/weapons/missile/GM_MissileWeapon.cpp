/*
 * Runs a launcher's muzzle flash, whose position and direction come from a block that FollowMuzzle
 * fills from the gun. Each shot fills the block and starts the flash, and Reset ends it.
 */
#include "game/weapons/missile/GM_MissileWeapon.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmMissileWeapon::gmMissileWeapon(const gmDataDrivenEffectHandle* fire)
    : m_fire(new gmDataDrivenEffectInstance(fire, m_block, s_FireEffectParametersDescription)) {}

gmMissileWeapon::~gmMissileWeapon() {
  delete m_fire;
}

void gmMissileWeapon::FollowMuzzle() {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

void gmMissileWeapon::Update(float) {
  if (GetWeaponOwner() != nullptr && GetWeaponOwner()->IsOfCreatureType(c_spiderTank)) FollowMuzzle();
}

void gmMissileWeapon::Reset() {
  m_fire->EndEffect();
}

void gmMissileWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  // The block is filled before the flash starts; otherwise the flash would begin with the pose of
  // an earlier shot.
  FollowMuzzle();
  m_fire->StartEffect();
}
