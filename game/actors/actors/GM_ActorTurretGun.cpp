#include "game/actors/actors/GM_ActorTurretGun.h"

#include "game/actors/actors/GM_ActorTurretBase.h"

gmActorTurretGun::gmActorTurretGun(gmActorTurretBase* turret, int index)
    : gmActorWeapon(turret), m_turret(turret), m_index(index) {}

void gmActorTurretGun::CalculateTarget() {
  m_target = m_turret->GetMuzzlePosition(m_index) +
             m_turret->GetMuzzleOrientation(m_index).TransformVector(mlVector3D(c_aimReach, 0.0f, 0.0f));
}
