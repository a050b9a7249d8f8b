/*
 * Keeps a parameter block filled with the gun's pose for the muzzle effect built on it, and
 * launches shells from that pose, read afresh at each shot.
 */
#include "game/weapons/artillery/GM_ArtilleryWeapon.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

// The block is declared ahead of the effect pointer, so it is already constructed when the
// instance receives it; keep that order.
gmArtilleryWeapon::gmArtilleryWeapon(const gmDataDrivenEffectHandle* muzzle, bool liftsTrajectory)
    : m_muzzle(new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription)),
      m_liftTrajectory(liftsTrajectory) {}

gmArtilleryWeapon::~gmArtilleryWeapon() {
  delete m_muzzle;
}

void gmArtilleryWeapon::Update(float) {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

void gmArtilleryWeapon::Reset() {
  m_muzzle->EndEffect();
}

void gmArtilleryWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  if (projectile == nullptr) return;
  const mlVector3D position = GetGunPosition();
  const mlQuaternion orientation = GetGunOrientation();
  projectile->SetWeapon(this);
  projectile->Setup(position, orientation);
  // Comes after Setup, which launches the shell, so the lift works on a launch already made.
  if (m_liftTrajectory) CalculateArtilleryTrajectory(GetWeaponOwner(), projectile->GetLogic());
  m_muzzle->StartEffect();
}
