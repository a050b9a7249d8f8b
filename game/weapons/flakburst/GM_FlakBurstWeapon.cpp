/*
 * Fires flak shells from the gun and keeps the muzzle flash on it. Fire reserves a shell from the
 * manager, launches it through InitialiseProjectileForFiring and remembers it in m_lastShell.
 * UnFire drops that pointer and Reset uses it to take the shell back, so a shell whose trigger was
 * released is out of Reset's reach.
 */
#include "game/weapons/flakburst/GM_FlakBurstWeapon.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

gmFlakBurstWeapon::gmFlakBurstWeapon(const gmDataDrivenEffectHandle* muzzle)
    : m_muzzle(new gmDataDrivenEffectInstance(muzzle, m_block, s_FireEffectParametersDescription)) {}

gmFlakBurstWeapon::~gmFlakBurstWeapon() {
  delete m_muzzle;
}

void gmFlakBurstWeapon::WriteMuzzle() {
  const mlQuaternion q = GetGunOrientation();
  m_block.position = GetGunPosition();
  m_block.forward = q.TransformVectorX();
  m_block.orientation = q;
}

void gmFlakBurstWeapon::Update(float) {
  WriteMuzzle();
}

bool gmFlakBurstWeapon::Fire() {
  gmWeaponManagerBase2* manager = GetWeaponManager();
  gmWeaponProjectileBase2* shell = manager != nullptr ? manager->ReserveProjectile() : nullptr;
  // With no manager or no free shell nothing has changed yet: no flash, no sound, and the previous
  // last shell is still remembered.
  if (shell == nullptr) return false;
  m_fired = true;
  m_lastShell = shell;
  InitialiseProjectileForFiring(shell);
  shell->InitEffects(manager->GetWeaponLevel());
  const mlVector3D at = GetGunPosition();
  const mlVector3D heading = GetGunOrientation().TransformVectorX();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlakBurstWeapon: a shell leaves (%.2f, %.2f, %.2f) heading (%.2f, %.2f, %.2f)\n", static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(heading.x),
      static_cast<double>(heading.y), static_cast<double>(heading.z)));
  return true;
}

void gmFlakBurstWeapon::InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) {
  if (projectile == nullptr) return;
  // The shell needs its weapon before it flies, because its burst reaches the manager and the
  // explosion radius through it.
  projectile->SetWeapon(this);
  projectile->Setup(GetGunPosition(), GetGunOrientation());
  // The block is refreshed before the effect starts, so the flash begins at the gun's present pose
  // and not at that of the last Update.
  WriteMuzzle();
  m_muzzle->StartEffect();
}

int gmFlakBurstWeapon::UnFire(float) {
  m_lastShell = nullptr;
  return 0;
}

void gmFlakBurstWeapon::Reset() {
  m_fired = true;
  m_muzzle->EndEffect();
  gmWeaponProjectileBase2* shell = m_lastShell;
  m_lastShell = nullptr;
  if (shell == nullptr) return;
  // Only a shell still in flight for this weapon: one that has burst and gone back may fly for another now.
  gmWeaponManagerBase2* manager = GetWeaponManager();
  const gmWeaponProjectile2Pool* pool = manager != nullptr ? manager->GetProjectilePool() : nullptr;
  // The remembered pointer alone proves nothing, so the active list is searched for it. Without a
  // pool the loop does not run and the shell is left alone.
  bool inFlight = false;
  for (const gmWeaponProjectileBase2* p = pool != nullptr ? pool->GetFirstActiveProjectile() : nullptr; p != nullptr;
       p = pool->GetNextProjectile(p))
    inFlight = inFlight || p == shell;
  if (!inFlight || shell->GetWeapon() != this) return;
  // The shell is reset while it is still active, and only then handed back to the pool for another
  // shot.
  shell->Reset();
  ReclaimProjectile(shell);
}
