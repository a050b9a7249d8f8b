/*
 * Holds at most one beam at a time and keeps it on the gun. The base's Fire launches a projectile,
 * InitialiseProjectileForFiring keeps it as the current beam, Update steers and advances it, and
 * UnFire hands it back.
 */
#include "game/weapons/tractorbeam/GM_TractorBeamWeapon.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"

gmTractorBeamWeapon::gmTractorBeamWeapon(const gmDataDrivenEffectHandle* muzzle)
    : m_muzzle(new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription)) {}

gmTractorBeamWeapon::~gmTractorBeamWeapon() {
  delete m_muzzle;
}

void gmTractorBeamWeapon::FollowGun() {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

bool gmTractorBeamWeapon::Fire() {
  // A second launch would overwrite m_beam, and UnFire could then no longer return the first
  // projectile.
  if (m_beam != nullptr) return false;
  return gmWeaponBase2::Fire();
}

void gmTractorBeamWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  gmWeaponBase2::InitialiseProjectileForFiring(projectile);
  m_beam = dynamic_cast<gmTractorBeamProjectile*>(projectile);
  FollowGun();
  m_muzzle->StartEffect();
}

void gmTractorBeamWeapon::Update(float dt) {
  if (m_beam == nullptr) return;
  // The muzzle block and the beam's source are refreshed before the beam advances, so its line
  // starts from where the gun is now.
  FollowGun();
  m_beam->SetSource(GetGunPosition(), GetGunOrientation().TransformVectorX());
  m_beam->Update(dt);
}

int gmTractorBeamWeapon::UnFire(float) {
  if (m_beam == nullptr) return 1;
  gmTractorBeamProjectile* beam = m_beam;
  // Cleared first, so a further UnFire finds no beam and cannot reclaim the projectile twice.
  m_beam = nullptr;
  beam->EndEffects();
  beam->Reset();
  if (gmWeaponManagerBase2* manager = GetWeaponManager()) manager->ReclaimProjectile(beam);
  m_muzzle->EndEffect();
  return 1;
}

void gmTractorBeamWeapon::Reset() {
  UnFire(1.0f);
}
