#include "game/actors/actors/GM_ActorTurretBase.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/actors/GM_ActorTurretGun.h"

#include <string>

gmActorTurretBase::gmActorTurretBase(const gmActorTypeStaticData* staticData) : gmActorGruntForm(staticData) {
  for (int n = 0; n < c_weaponCount; ++n) {
    gmActorWeapon*& weapon = m_weapons[static_cast<std::size_t>(n)];
    weapon = new gmActorTurretGun(this, n);
    // The level lends two of these for each turret body it may place.
    weapon->GetSetup()->weaponType = gmWeaponTypes::WeaponType_LaserTurret;
  }
}

gmActorTurretBase::~gmActorTurretBase() {
  for (gmActorWeapon* weapon : m_weapons) delete weapon;
}

gmActorWeapon* gmActorTurretBase::GetWeapon(int n) const {
  return n >= 0 && n < c_weaponCount ? m_weapons[static_cast<std::size_t>(n)] : nullptr;
}

void gmActorTurretBase::FireWeapon(int n) {
  gmActorWeapon* weapon = GetWeapon(n);
  if (weapon == nullptr) return;
  ++m_shots[static_cast<std::size_t>(n)];
  if (weapon->IsInitialised()) weapon->Fire(mlVector3DZero);
}

void gmActorTurretBase::SnapTurretFacing(const mlEulerAngles& angles) {
  m_facing = mlEulerAngles(0.0f, angles.y, angles.z);
  SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, angles.z)));
}

void gmActorTurretBase::AimWeapons() {
  for (gmActorWeapon* weapon : m_weapons) {
    if (!weapon->IsInitialised()) continue;
    weapon->CalculateTarget();
    weapon->Aim();
  }
}

mlVector3D gmActorTurretBase::GetMuzzlePosition(int n) const {
  if (GetWeapon(n) == nullptr) return GetPosition();
  const float side = n == 0 ? c_muzzleSide : -c_muzzleSide;
  return GetPosition() + GetMuzzleOrientation(n).TransformVector(mlVector3D(c_muzzleAhead, side, 0.0f)) +
         mlVector3D(0.0f, 0.0f, c_muzzleHeight);
}

mlQuaternion gmActorTurretBase::GetMuzzleOrientation(int) const {
  return mlQuaternionFromEulerAngles(m_facing);
}

void gmActorTurretBase::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                     gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  const mlEulerAngles placed = mlEulerAnglesFromQuaternion(orientation);
  m_facing = mlEulerAngles(0.0f, 0.0f, placed.z);
  m_shots = {};
  anAnimationActor* body = GetAnimationActor();
  for (int n = 0; n < c_weaponCount; ++n) {
    anAnimationActorNodeData* node = body != nullptr ? body->GetNodeData(qorString(c_weaponNodeNames[n])) : nullptr;
    // A body without the forearm (a bare node) carries no gun: it still points and counts its shots.
    if (node != nullptr) m_weapons[static_cast<std::size_t>(n)]->Initialise(creature, node);
  }
}

void gmActorTurretBase::DoUninitialise() {
  for (gmActorWeapon* weapon : m_weapons) {
    if (weapon->IsInitialised()) weapon->Uninitialise();
  }
  gmActorGruntForm::DoUninitialise();
}
