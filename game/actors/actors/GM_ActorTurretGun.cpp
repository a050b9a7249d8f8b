/*
 * Picks a turret gun's aim point: the base weapon's target while the gun is mounted and has an
 * interest, otherwise a point along the facing kept by the turret.
 */
#include "game/actors/actors/GM_ActorTurretGun.h"

#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTurretBase.h"

gmActorTurretGun::gmActorTurretGun(gmActorTurretBase* turret, int index)
    : gmActorWeapon(turret), m_turret(turret), m_index(index) {}

// For a body at the origin facing along X, gun 0 gets (2, 1, 3) + (100, 0, 0) = (102, 1, 3).
mlVector3D gmActorTurretGun::AlongFacing() const {
  return m_turret->GetMuzzlePosition(m_index) +
         m_turret->GetMuzzleOrientation(m_index).TransformVector(mlVector3D(c_aimReach, 0.0f, 0.0f));
}

void gmActorTurretGun::CalculateTarget() {
  const gmActorInterestPointInfo* interest = GetInterest();
  if (IsInitialised() && interest != nullptr && interest->GetKind() != gmActorInterestPointInfo::Kind_None) {
    gmActorWeapon::CalculateTarget();
    return;
  }
  m_target = AlongFacing();
}

void gmActorTurretGun::AimWhereMuzzleIsPointed() {
  m_target = AlongFacing();
  // An unmounted gun has no muzzle node to turn.
  if (IsInitialised()) gmActorWeapon::AimWhereMuzzleIsPointed();
}
