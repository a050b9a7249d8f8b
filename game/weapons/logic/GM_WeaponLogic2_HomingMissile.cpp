/*
 * Steers a missile at its target through five states: launch, homing, a manoeuvre or straight run
 * when the target falls behind, and reacquisition. On each Update the state picks a heading and a
 * speed mode; then the speed changes, the missile moves along its new forward axis, and the flight
 * ends past the range. Init clears the target, so it must be set afterwards. Without a living
 * target, launch, homing and reacquisition do not steer.
 */
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/logic/GM_PathEstimator_Straight.h"

#include <algorithm>

namespace gmWeaponLogic2_HomingMissileImpl {

// Below this squared length a turn axis has no direction.
constexpr float c_axisLimit = 1e-7f;

}  // namespace gmWeaponLogic2_HomingMissileImpl

void gmWeaponLogic2_HomingMissile::Init() {
  m_speed = m_attribute != nullptr ? m_attribute->startingSpeed : 0.0f;
  m_distance = 0.0f;
  m_target = nullptr;
  m_timer = c_launchTime;
  m_state = State_Launch;
  m_turn = mlQuaternionIdentity;
}

// Leaves the state at homing and the last turn in place, so Init must run before the next flight
// to restore the launch phase.
void gmWeaponLogic2_HomingMissile::Reset() {
  m_active = false;
  m_speed = 0.0f;
  m_distance = 0.0f;
  m_target = nullptr;
  m_timer = 0.0f;
  m_state = State_Homing;
}

mlVector3D gmWeaponLogic2_HomingMissile::GetVelocity() const {
  return GetMatrix().row0 * m_speed;
}

const gmPathEstimator* gmWeaponLogic2_HomingMissile::GetPathEstimator() const {
  return &c_straightPathEstimator;
}

bool gmWeaponLogic2_HomingMissile::TargetAlive() const {
  return m_target != nullptr && m_target->GetCurrentHealth() > 0.0f;
}

// Dereferences the target, so callers check it first. Target position 0 is preferred, with the
// creature's own position as the fallback.
mlVector3D gmWeaponLogic2_HomingMissile::DesiredDirection() const {
  mlVector3D aim = m_target->GetPosition();
  mlVector3D point;
  if (m_target->GetTargetPosition(0, point)) aim = point;
  mlVector3D d = aim - GetPosition();
  d.NormaliseSafe();
  return d;
}

void gmWeaponLogic2_HomingMissile::Steer(float angle) {
  const mlQuaternion desired = mlQuaternionFromVectorRotation(mlVectorX, DesiredDirection());
  SetOrientation(gmScriptRoutines::ConstrainFacingOrientation(GetOrientation(), desired, angle));
}

// Scales the seed's upper bits to 0, 1 or 2: an upper half of 32768 gives 98304 / 65536, which is
// 1.
int gmWeaponLogic2_HomingMissile::RandomChoice() {
  return static_cast<int>((3u * (StepRandomSeed() >> 16)) / 65536u);
}

void gmWeaponLogic2_HomingMissile::SetTurn(const mlVector3D& axis, float angle) {
  // A target almost dead ahead or dead behind gives a cross product near zero, which cannot be
  // normalised, so no turn is made.
  if (axis.MagnitudeSquared() < gmWeaponLogic2_HomingMissileImpl::c_axisLimit) {
    m_turn = mlQuaternionIdentity;
    return;
  }
  mlVector3D unit = axis;
  unit.Normalise();
  m_turn = mlQuaternion(unit, angle);
}

void gmWeaponLogic2_HomingMissile::Update(float dt) {
  if (m_attribute == nullptr) {
    m_active = false;
    return;
  }
  const gmWeaponLogicAttribute_HomingMissile& tuning = *m_attribute;
  SpeedMode mode = Speed_Accelerate;
  switch (m_state) {
    case State_Launch:
      mode = Speed_None;
      m_timer -= dt;
      if (m_timer < 0.0f) {
        m_state = State_Homing;
      } else if (m_timer < c_launchTurnTime && TargetAlive()) {
        // The turn limit grows from 0 to turnDegree as the timer runs out; with half of
        // c_launchTurnTime left it is half of turnDegree.
        Steer(tuning.turnDegree * (1.0f - m_timer / c_launchTurnTime));
      }
      break;
    case State_Homing:
      if (TargetAlive()) {
        const mlVector3D d = DesiredDirection();
        const mlVector3D forward = GetMatrix().row0;
        if (forward * d < c_behindCosine) {
          // The two cross products are opposite axes, so the missile swings either way or, on the
          // third choice, flies on before turning.
          switch (RandomChoice()) {
            case 0:
              m_state = State_Manoeuvre;
              m_timer = c_manoeuvreTime;
              SetTurn(mlVectorCross(forward, d), tuning.loTurnDegree);
              break;
            case 1:
              m_state = State_Manoeuvre;
              m_timer = c_manoeuvreTime;
              SetTurn(mlVectorCross(d, forward), tuning.loTurnDegree);
              break;
            default:
              m_state = State_StraightRun;
              m_timer = m_distance < c_shortFlightDistance ? c_earlyStraightRunTime : c_lateStraightRunTime;
              break;
          }
        } else {
          Steer(tuning.turnDegree);
        }
      }
      break;
    case State_Manoeuvre:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_state = State_Reacquire;
        m_timer = c_reacquireTime;
      } else if (tuning.hiTurnDegree != 0.0f) {
        mlQuaternion turned = GetOrientation() * m_turn;
        turned.Normalise();
        SetOrientation(turned);
        mode = Speed_Decelerate;
      }
      break;
    case State_StraightRun:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        // A target cleared during the run leaves the turn as it was (the third choice).
        const int choice = m_target != nullptr ? RandomChoice() : 2;
        m_state = State_Manoeuvre;
        m_timer = c_manoeuvreTime;
        // An unchanged m_turn is the identity from Init or an earlier manoeuvre's turn, which is
        // then repeated.
        if (choice != 2) {
          const mlVector3D d = DesiredDirection();
          const mlVector3D forward = GetMatrix().row0;
          SetTurn(choice == 0 ? mlVectorCross(forward, d) : mlVectorCross(d, forward), tuning.hiTurnDegree);
        }
      }
      break;
    case State_Reacquire:
      mode = Speed_Decelerate;
      m_timer -= dt;
      if (m_timer <= 0.0f) m_state = State_Homing;
      // This state has no behind test, so a target still behind is steered towards instead of
      // starting another manoeuvre at once.
      if (TargetAlive()) Steer(tuning.turnDegree);
      break;
  }

  // The floor is applied after the maxSpeed cap and wins if they conflict. Deceleration is added,
  // so only a negative tuning value slows the missile.
  const float floor = c_minimumSpeedShare * tuning.startingSpeed;
  if (mode == Speed_Accelerate)
    m_speed = std::max(std::min(m_speed + tuning.acceleration * dt, tuning.maxSpeed), floor);
  else if (mode == Speed_Decelerate)
    m_speed = std::max(std::min(m_speed + tuning.deceleration * dt, tuning.maxSpeed), floor);
  const float step = m_speed * dt;
  SetPosition(GetPosition() + GetMatrix().row0 * step);
  m_distance += step;
  if (!(m_distance <= tuning.GetRange())) m_active = false;
}
