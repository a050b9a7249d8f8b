/*
 * Implements a turret body with two guns and one seat whose rider is carried along. Startup has
 * the base class create the guns, then finds the figure's nodes and adds the death command that
 * the base class's update asks for. After each base update of a turret with health left, the
 * rider's body is moved to the seat, whose place comes from the seat node or, on a bare body, from
 * the turret's yaw.
 */
#include "game/actors/actors/GM_ActorTurretManned.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorTurretGun.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/enemies/commands/GM_ShadelingDeath.h"

namespace gmActorTurretMannedImpl {

const gmAnimData c_turretAnimTable[] = {{"SHOOT", anAnimationPlaybackType_Hold, 2}};

}  // namespace gmActorTurretMannedImpl

gmActorTypeStaticData* gmActorTurretManned::s_staticData = nullptr;

gmActorTurretManned::gmActorTurretManned() : gmActorTurretBase(s_staticData) {}

void gmActorTurretManned::StaticStartup() {
  // A repeated call keeps the existing data, which bodies already constructed were given.
  if (s_staticData != nullptr) return;
  s_staticData = new gmActorTypeStaticData(c_typeName, c_prototypeName, c_sourceSetName, c_mixerSourceSet,
                                           gmActorTurretMannedImpl::c_turretAnimTable, 1);
  s_staticData->m_shadowSpotSize = -1.0f;
  s_staticData->SetNodes(c_seatNodeName, c_seatNodeName, c_seatNodeName);
  // The sensor keeps no node of its own.
  s_staticData->m_sensorNode = -1;
  s_staticData->m_targetOffset = mlVector3D(0.0f, 0.0f, 1.0f);
  if (anAnimationActor* prototype = s_staticData->GetPrototypeActor())
    s_staticData->m_animationActorTemplate = prototype->CreateTemplate();
}

void gmActorTurretManned::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorTurretManned::Startup() {
  gmActorTurretBase::Startup();
  FindTurretNodes(c_pivotNodeName, c_discNodeName, c_shootName);
  // Stays null when the body has no such node, which sends both seat queries to their fallback.
  if (anAnimationActor* body = GetAnimationActor()) m_seatNode = body->GetNodeData(qorString(c_seatNodeName));
  m_deathCommand = new gmShadelingDeath(this);
  m_deathCommand->deathAnimation = -1;
  m_deathCommand->ragdollSlot = -1;
  m_deathCommand->explosionSlot = 0;
  AddCommand(m_deathCommand);
}

// Non-null once Startup has run, so after health is gone the base class goes on updating this body
// instead of marking it dead when its timer runs out.
gmCommandBase* gmActorTurretManned::GetDeathCommand() {
  return m_deathCommand;
}

void gmActorTurretManned::SetupWeapons() {
  for (int n = 0; n < c_weaponCount; ++n) {
    // Filled slots are left alone, so calling this again adds no second gun.
    if (GetWeapon(n) != nullptr) continue;
    auto* gun = new gmActorTurretGun(this, n);
    gmActorWeaponSetup& setup = *gun->GetSetup();
    // The level lends two of these for each turret body it may place.
    setup.weaponType = gmWeaponTypes::WeaponType_LaserTurret;
    setup.aimMode = gmActorWeaponSetup::AimMode_World;
    setup.muzzleOffset = c_gunOffsets[n];
    SetWeapon(n, gun);
  }
}

// The body's collision is off for as long as a player controls the turret, and comes back on
// release.
void gmActorTurretManned::SetPlayerControlled(bool on) {
  EnableCollision(!on);
}

// Seat 0 is the only seat; any other index answers false and leaves the output untouched. The same
// holds for GetSeatOrientation.
bool gmActorTurretManned::GetSeatPosition(int seat, mlVector3D& position) const {
  if (seat != 0) return false;
  if (const anAnimationActor* body = GetAnimationActor(); body != nullptr && m_seatNode != nullptr) {
    mlTransform s;
    body->BuildLocalToWorldTransform(s, m_seatNode);
    position = s.TransformPoint(s_seatPos);
    return true;
  }
  mlQuaternion heading;
  // Both seat queries test the same two pointers, so this call takes its own fallback too and
  // gives the yaw heading.
  GetSeatOrientation(seat, heading);
  position = GetPosition() + heading.TransformVector(mlVector3D(c_seatBack, 0.0f, c_seatHeight));
  return true;
}

bool gmActorTurretManned::GetSeatOrientation(int seat, mlQuaternion& orientation) const {
  if (seat != 0) return false;
  if (const anAnimationActor* body = GetAnimationActor(); body != nullptr && m_seatNode != nullptr) {
    mlTransform s;
    body->BuildLocalToWorldTransform(s, m_seatNode);
    orientation = s.GetRotation();
    return true;
  }
  // Yaw alone: pitching the guns neither tips the rider nor, through GetSeatPosition, shifts the
  // seat.
  orientation = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, GetTurretFacing().z));
  return true;
}

void gmActorTurretManned::Update(float dt) {
  // The base class turns the turret first, so the rider is placed on the seat as it stands after
  // this frame's turn and not one frame behind.
  gmActorTurretBase::Update(dt);
  if (GetHealth() > 0.0f) UpdateMountedRiders();
}

void gmActorTurretManned::UpdateMountedRiders() {
  // The cast gives null for a creature without seats and for no creature at all; both then end as
  // no rider.
  auto* seats = dynamic_cast<gmCreatureWithASeat*>(GetCreature());
  gmCreatureBase* rider = seats != nullptr ? seats->GetMountedRider(0u) : nullptr;
  gmActorBase* body = rider != nullptr ? rider->GetActor() : nullptr;
  if (body == nullptr) return;
  mlVector3D at;
  mlQuaternion facing;
  // The results can be ignored because both queries succeed for seat 0, with or without the
  // figure.
  GetSeatPosition(0, at);
  GetSeatOrientation(0, facing);
  body->SetPosition(at);
  body->SetOrientation(facing);
}
