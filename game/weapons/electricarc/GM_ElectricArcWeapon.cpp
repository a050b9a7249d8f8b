/*
 * Ties one beam to the gun for as long as the trigger is held. m_beam carries the state:
 * InitialiseProjectileForFiring sets it, Fire refuses while it is set, Update does nothing without
 * it, and UnFire gives the beam back and clears it.
 */
#include "game/weapons/electricarc/GM_ElectricArcWeapon.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/electricarc/GM_ElectricArcProjectile.h"

gmElectricArcWeapon::gmElectricArcWeapon(const gmDataDrivenEffectHandle* muzzle) {
  if (muzzle != nullptr) m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription);
}

gmElectricArcWeapon::~gmElectricArcWeapon() {
  delete m_muzzle;
}

bool gmElectricArcWeapon::Fire() {
  if (m_beam != nullptr) return false;
  return gmWeaponBase2::Fire();
}

void gmElectricArcWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  m_beam = static_cast<gmElectricArcProjectile*>(projectile);
  // The block is placed before the muzzle effect starts, so the flash begins at the gun.
  m_block.Place(GetGunPosition(), GetGunOrientation());
  if (m_muzzle != nullptr) m_muzzle->StartEffect();
}

void gmElectricArcWeapon::Update(float dt) {
  if (m_beam == nullptr) return;
  const mlVector3D p = GetGunPosition();
  const mlQuaternion q = GetGunOrientation();
  m_block.Place(p, q);
  // The beam gets its source and aim, the gun's local X axis, before its update, so the ray is
  // tested from this frame's position.
  m_beam->SetSource(p, q.TransformVectorX());
  m_beam->Update(dt);
}

int gmElectricArcWeapon::UnFire(float) {
  if (m_beam == nullptr) return 1;
  // The beam is silenced and reset while this weapon still holds it, and only then reclaimed.
  m_beam->EndEffects();
  m_beam->Reset();
  ReclaimProjectile(m_beam);
  m_beam = nullptr;
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
  return 1;
}

void gmElectricArcWeapon::Reset() {
  UnFire(1.0f);
}
