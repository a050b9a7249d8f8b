/*
 * Runs at most one ribbon beam from the gun. InitialiseProjectileForFiring stores the beam in
 * m_beam, and the rest turns on that pointer: Fire refuses while it is set, Update moves and
 * updates the beam through it, and UnFire or ReclaimProjectile clears it. The muzzle effect starts
 * and ends with the beam.
 */
#include "game/weapons/ribbonbeam/GM_RibbonBeamWeapon.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"

gmRibbonBeamWeapon::gmRibbonBeamWeapon(const gmDataDrivenEffectHandle* muzzle) {
  if (muzzle != nullptr) m_muzzle = new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription);
}

gmRibbonBeamWeapon::~gmRibbonBeamWeapon() {
  delete m_muzzle;
}

void gmRibbonBeamWeapon::PlaceMuzzle(const mlVector3D& position, const mlQuaternion& orientation) {
  m_block.position = position;
  m_block.forward = orientation.TransformVectorX();
  m_block.orientation = orientation;
}

void gmRibbonBeamWeapon::Update(float dt) {
  if (m_beam == nullptr) return;
  const mlVector3D p = GetGunPosition();
  const mlQuaternion q = GetGunOrientation();
  // The source is set before the beam updates, so the segments start from this frame's muzzle and
  // not the last one's.
  m_beam->SetSource(p, q);
  m_beam->Update(dt);
  PlaceMuzzle(p, q);
}

void gmRibbonBeamWeapon::Reset() {
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
  UnFire(1.0f);
}

void gmRibbonBeamWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  m_beam = static_cast<gmRibbonBeamProjectile*>(projectile);
  if (gmWeaponLogic2_RibbonBeam* logic = m_beam->GetRibbonLogic()) logic->SetOwner(GetWeaponOwner());
  // The block is filled before the effect starts, since it still holds the place of the previous
  // shot.
  PlaceMuzzle(GetGunPosition(), GetGunOrientation());
  if (m_muzzle != nullptr) m_muzzle->StartEffect();
}

bool gmRibbonBeamWeapon::Fire() {
  if (m_beam != nullptr) return false;
  return gmWeaponBase2::Fire();
}

int gmRibbonBeamWeapon::UnFire(float) {
  if (m_beam == nullptr) return 1;
  if (m_muzzle != nullptr) m_muzzle->EndEffect();
  gmRibbonBeamProjectile* beam = m_beam;
  // Cleared before the beam is handed to the manager, so a call back into ReclaimProjectile finds
  // no match and does not end the muzzle effect again.
  m_beam = nullptr;
  beam->EndEffects();
  beam->Reset();
  if (gmWeaponManagerBase2* manager = GetWeaponManager()) manager->ReclaimProjectile(beam);
  return 1;
}

void gmRibbonBeamWeapon::ReclaimProjectile(gmWeaponProjectileBase2* projectile) {
  if (projectile != nullptr && projectile == m_beam) {
    if (m_muzzle != nullptr) m_muzzle->EndEffect();
    m_beam = nullptr;
  }
  gmWeaponBase2::ReclaimProjectile(projectile);
}
