/*
 * Runs a gun turret body from placement to destruction. Startup fills the weapon slots through the
 * virtual SetupWeapons, and DoInitialise resets the turret's state and mounts the guns on the
 * figure's nodes, so a derived body has to look up its nodes before it is placed. Each update then
 * steps m_facing towards the main gun's target, and the muzzle positions and directions are worked
 * out from that facing. Once health is gone, the same update path registers the blast and runs
 * down the death timer.
 */
#include "game/actors/actors/GM_ActorTurretBase.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/actors/GM_ActorTurretGun.h"
#include "game/actors/actors/GM_TurretTraits.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

gmActorTurretBase::gmActorTurretBase(const gmActorTypeStaticData* staticData) : gmActorGruntForm(staticData) {}

// The slots own their weapons from SetWeapon until here; an empty slot is null, which delete
// ignores.
gmActorTurretBase::~gmActorTurretBase() {
  for (gmActorWeapon* weapon : m_weapons) delete weapon;
}

void gmActorTurretBase::SetWeapon(int n, gmActorWeapon* weapon) {
  if (n < 0 || n >= c_weaponCount) return;
  gmActorWeapon*& slot = m_weapons[static_cast<std::size_t>(n)];
  // Setting the weapon a slot already holds must not delete it, or the slot would keep a dangling
  // pointer.
  if (slot != weapon) delete slot;
  slot = weapon;
}

gmActorWeapon* gmActorTurretBase::GetWeapon(int n) const {
  return n >= 0 && n < c_weaponCount ? m_weapons[static_cast<std::size_t>(n)] : nullptr;
}

void gmActorTurretBase::Startup() {
  gmActorGruntForm::Startup();
  // Called from here rather than from the constructor, where a derived class's override would not
  // yet run.
  SetupWeapons();
}

// Without an animation actor the three pointers keep their null defaults, and the turret code
// falls back to m_facing alone.
void gmActorTurretBase::FindTurretNodes(const char* pivotName, const char* discName, const char* shootName) {
  anAnimationActor* body = GetAnimationActor();
  if (body == nullptr) return;
  m_pivotNode = body->GetNodeData(qorString(pivotName));
  m_discNode = body->GetNodeData(qorString(discName));
  m_shootController = body->GetController(qorString(shootName));
}

bool gmActorTurretBase::FireWeapon(int n) {
  gmActorWeapon* weapon = GetWeapon(n);
  if (weapon == nullptr) return false;
  // Counted before the readiness check, so a request the weapon refuses still adds one. The index
  // is in range here because GetWeapon answers null for any other.
  ++m_shots[static_cast<std::size_t>(n)];
  if (!weapon->IsReadyToFire()) return false;
  weapon->CalculateTarget();
  // Comes after CalculateTarget so that the direction of the muzzle, not the calculated target,
  // has the last word on where the shot goes.
  weapon->AimWhereMuzzleIsPointed();
  const bool fired = weapon->Fire(mlVector3DZero);
  // The main gun's every shot restarts the recoil; the second gun leaves it alone.
  if (fired && n == Weapon_Main) {
    ++m_recoilRestarts;
    if (m_shootController != nullptr) {
      m_shootController->SetTime(0.0f);
      m_shootController->SetPlaying(true);
    }
  }
  return fired;
}

// Works on the normalised angle differences, each axis by itself. With maxStep 0.03 and a yaw
// error of 0.05, the first call steps 0.03 and leaves 0.02, which is not on target; the next steps
// 0.02 and leaves 0, which is. An error of 0.005 gives no step and already counts as on target.
gmActorTurretBase::TurnStep gmActorTurretBase::StepTowards(const mlEulerAngles& facing, const mlEulerAngles& desired,
                                                           float maxStep) {
  TurnStep step;
  float pitch = mlAngleNormalise(desired.y - facing.y);
  float yaw = mlAngleNormalise(desired.z - facing.z);
  if (std::fabs(yaw) >= c_onTargetAngle) {
    step.yawStep = std::clamp(yaw, -maxStep, maxStep);
    yaw -= step.yawStep;
  }
  if (std::fabs(pitch) >= c_onTargetAngle) {
    step.pitchStep = std::clamp(pitch, -maxStep, maxStep);
    pitch -= step.pitchStep;
  }
  step.onTarget = std::fabs(pitch) < c_onTargetAngle && std::fabs(yaw) < c_onTargetAngle;
  return step;
}

// With a pivot node the figure decides the answer; without one it is built from m_facing at gun
// height above the body, so m_facing is then the sole record of where the turret points.
mlTransform gmActorTurretBase::GetPivotTransform() const {
  const anAnimationActor* body = GetAnimationActor();
  mlTransform pivot;
  if (m_pivotNode != nullptr && body != nullptr) {
    body->BuildLocalToWorldTransform(pivot, m_pivotNode);
    return pivot;
  }
  return mlTransform(mlQuaternionFromEulerAngles(m_facing), GetPosition() + mlVector3D(0.0f, 0.0f, c_muzzleHeight), 1.0f);
}

void gmActorTurretBase::GetDesiredOrientation(const mlTransform& pivot, mlQuaternion& out) const {
  gmActorWeapon* main = GetWeapon(Weapon_Main);
  mlVector3D d(1.0f, 0.0f, 0.0f);
  if (main != nullptr) {
    main->CalculateTarget();
    d = main->GetTarget() - pivot.GetTranslation();
    // A target on the pivot gives a zero vector with no direction to normalise, hence the fixed X
    // axis.
    if (!d.NormaliseSafe()) d = mlVector3D(1.0f, 0.0f, 0.0f);
  }
  out = mlLookAtConstrainedToYThenZ(d);
}

// The turn is combined into the node's current transform and so accumulates: pass the change in
// angle, not the angle to reach.
void gmActorTurretBase::TurnNode(anAnimationActorNodeData* node, mlAxis axis, float angle) {
  if (node == nullptr) return;
  const mlTransform turn(mlQuaternion(axis, angle), mlVector3DZero, 1.0f);
  mlCombineTransform(node->transform, turn, node->transform);
}

void gmActorTurretBase::UpdateTurret(float dt) {
  if (!m_aimingEnabled || m_turretTraits == nullptr) return;
  const mlTransform pivot = GetPivotTransform();
  // The figure's real rotation replaces the stored facing before each step, so the two cannot
  // drift apart. A bare body keeps the facing it added up itself.
  if (m_pivotNode != nullptr) m_facing = mlEulerAnglesFromQuaternion(pivot.GetRotation());
  mlQuaternion desired;
  GetDesiredOrientation(pivot, desired);
  // The limit is an angle for this frame: a turn speed of 2 with dt 0.05 allows at most 0.1 on
  // each axis.
  const TurnStep step = StepTowards(m_facing, mlEulerAnglesFromQuaternion(desired), m_turretTraits->turnSpeed * dt);
  if (step.yawStep != 0.0f) {
    m_facing.z += step.yawStep;
    TurnNode(m_discNode, mlAxis::Z, step.yawStep);
  }
  if (step.pitchStep != 0.0f) {
    m_facing.y += step.pitchStep;
    TurnNode(m_pivotNode, mlAxis::Y, step.pitchStep);
  }
  m_onTarget = step.onTarget;
  // With no disc to carry the yaw, the whole body is turned instead; pitch stays out of it so that
  // the body remains level.
  if (m_discNode == nullptr) SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, m_facing.z)));
}

// The nodes turn by the difference from the pivot's present rotation, because TurnNode adds to
// what is there. An axis less than 0.01 off is not moved, yet m_facing takes the requested angles
// exactly.
void gmActorTurretBase::SnapTurretFacing(const mlEulerAngles& angles) {
  if (gmActorWeapon* main = GetWeapon(Weapon_Main)) main->CalculateTarget();
  if (m_pivotNode != nullptr) {
    const mlEulerAngles now = mlEulerAnglesFromQuaternion(GetPivotTransform().GetRotation());
    const float yaw = mlAngleNormalise(angles.z - now.z);
    const float pitch = mlAngleNormalise(angles.y - now.y);
    if (std::fabs(yaw) >= c_onTargetAngle) TurnNode(m_discNode, mlAxis::Z, yaw);
    if (std::fabs(pitch) >= c_onTargetAngle) TurnNode(m_pivotNode, mlAxis::Y, pitch);
  } else {
    SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, 0.0f, angles.z)));
  }
  m_facing = mlEulerAngles(0.0f, angles.y, angles.z);
  m_onTarget = true;
}

void gmActorTurretBase::AimWeapons() {
  for (gmActorWeapon* weapon : m_weapons) {
    // A gun that found no node to mount on was never initialised and is passed over.
    if (weapon == nullptr || !weapon->IsInitialised()) continue;
    weapon->CalculateTarget();
    weapon->Aim();
  }
}

// The ahead and side offsets turn with the facing, while the height is added afterwards in world
// space and so does not tilt with pitch. For a body at the origin facing along X, gun 0 is at (2,
// 1, 3) and gun 1 at (2, -1, 3). An empty slot answers the body's own position.
mlVector3D gmActorTurretBase::GetMuzzlePosition(int n) const {
  if (GetWeapon(n) == nullptr) return GetPosition();
  const float side = n == 0 ? c_muzzleSide : -c_muzzleSide;
  return GetPosition() + GetMuzzleOrientation(n).TransformVector(mlVector3D(c_muzzleAhead, side, 0.0f)) +
         mlVector3D(0.0f, 0.0f, c_muzzleHeight);
}

mlQuaternion gmActorTurretBase::GetMuzzleOrientation(int) const {
  return mlQuaternionFromEulerAngles(m_facing);
}

void gmActorTurretBase::UpdateBody(float dt) {
  if (GetHealth() > 0.0f) {
    gmActorGruntForm::Update(dt);
    UpdateTurret(dt);
    return;
  }
  // The timer is still at its full value just on the first update after health is gone; the
  // subtraction below then keeps the blast from repeating. It is counted even when no area damage
  // system exists.
  if (m_deathTimer >= c_deathDelay) {
    ++m_blasts;
    if (gmAreaDamageSystem::s_instance != nullptr)
      gmAreaDamageSystem::s_instance->RegisterAreaDamage(GetPosition(), c_blastStartRadius, c_blastEndRadius, c_blastEdgeDamage,
                                                         c_blastFullDamage, GetCreature(), gmWeaponTypes::WeaponType_ExplosionBlast,
                                                         false, c_blastIgnoreMask);
  }
  m_deathTimer -= dt;
  // With a death command the body keeps updating and the timer does not mark it dead. Without one
  // the body's own update stops: at dt 0.1 the timer goes 0.15, 0.05, -0.05, so the third update
  // marks it dead.
  if (GetDeathCommand() != nullptr) {
    gmActorGruntForm::Update(dt);
    UpdateTurret(dt);
  } else if (m_deathTimer <= 0.0f) {
    SetDead(true);
  }
}

void gmActorTurretBase::Update(float dt) {
  UpdateBody(dt);
}

void gmActorTurretBase::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                     gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  const mlEulerAngles placed = mlEulerAnglesFromQuaternion(orientation);
  // The yaw of the placement is the starting facing for a bare body; a figure's pivot overrides it
  // on the next line.
  m_facing = mlEulerAngles(0.0f, 0.0f, placed.z);
  if (m_pivotNode != nullptr) m_facing = mlEulerAnglesFromQuaternion(GetPivotTransform().GetRotation());
  m_shots = {};
  m_deathTimer = c_deathDelay;
  // Aiming off and null traits each stop UpdateTurret, so a newly placed turret holds still until
  // both have been set again.
  m_aimingEnabled = false;
  m_turretTraits = nullptr;
  m_onTarget = false;
  m_blasts = 0;
  anAnimationActor* body = GetAnimationActor();
  for (int n = 0; n < c_weaponCount; ++n) {
    gmActorWeapon* weapon = m_weapons[static_cast<std::size_t>(n)];
    if (weapon == nullptr) continue;
    anAnimationActorNodeData* node = body != nullptr ? body->GetNodeData(qorString(c_weaponNodeNames[n])) : nullptr;
    // A figure without the gun node mounts the gun at the pivot; a bare node carries none: it still points
    // and counts its shots.
    if (node == nullptr) node = m_pivotNode;
    // With neither a gun node nor a pivot the weapon stays uninitialised, which the aiming and
    // uninitialise loops check for.
    if (node != nullptr) weapon->Initialise(creature, node);
  }
  // The main gun first aims far ahead of where the turret was placed.
  if (gmActorWeapon* main = GetWeapon(Weapon_Main))
    if (gmActorInterestPointInfo* interest = main->GetInterest())
      interest->SetInterest(position + orientation.TransformVectorX() * c_initialAimReach +
                            mlVector3D(0.0f, 0.0f, c_initialAimHeight));
}

// Unmounts the guns before the base class lets go of the body. The weapons stay in their slots,
// ready for another DoInitialise.
void gmActorTurretBase::DoUninitialise() {
  for (gmActorWeapon* weapon : m_weapons) {
    if (weapon != nullptr && weapon->IsInitialised()) weapon->Uninitialise();
  }
  gmActorGruntForm::DoUninitialise();
}
