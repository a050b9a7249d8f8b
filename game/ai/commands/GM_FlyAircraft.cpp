/*
 * Steers a banking flyer along a smoothed curve by a small state machine held in m_flyMode. Two
 * points run along the curve: the look-ahead point sets the bank and so the heading, while the
 * path point pulls the movement onto the curve. Each update turns the body first and then runs the
 * mode; UpdateVelocity moves both points on and TotalVelocity blends nose and path directions into
 * a displacement. Start and SetNewPath put both points back at the actor and clear the stop
 * request, so StopAtEnd has to follow them.
 */
#include "game/ai/commands/GM_FlyAircraft.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

#include <algorithm>

// The casts let the base class hold these methods as its own mode type, which is valid only while
// the object run is a gmFlyAircraft. Keep the mode methods non-virtual: comparing pointers to
// virtual members has no specified result, and IsActive relies on comparing them.
const gmFlyingCommand::FlyMode gmFlyAircraft::c_startingMode = static_cast<FlyMode>(&gmFlyAircraft::StartingMode);
const gmFlyingCommand::FlyMode gmFlyAircraft::c_acceleratingMode = static_cast<FlyMode>(&gmFlyAircraft::AcceleratingMode);
const gmFlyingCommand::FlyMode gmFlyAircraft::c_coastingMode = static_cast<FlyMode>(&gmFlyAircraft::CoastingMode);
const gmFlyingCommand::FlyMode gmFlyAircraft::c_deceleratingMode = static_cast<FlyMode>(&gmFlyAircraft::DeceleratingMode);
const gmFlyingCommand::FlyMode gmFlyAircraft::c_stoppingMode = static_cast<FlyMode>(&gmFlyAircraft::StoppingMode);
const gmFlyingCommand::FlyMode gmFlyAircraft::c_stoppedMode = static_cast<FlyMode>(&gmFlyAircraft::StoppedMode);

gmFlyAircraft::gmFlyAircraft(gmActorSimple* actor, const gmFlyingCommandStaticData* data) : gmFlyingCommand(actor, data) {
  // The curve's radius is top speed over turn rate, and the pull onto it divides by the bank angle.
  if (data == nullptr || !(data->turnRate > 0.0f) || !(data->bankAngle > 0.0f)) qorFatalErrorMinimal();
  m_flyMode = c_stoppedMode;
}

void gmFlyAircraft::Initialise() {
  m_flyMode = c_stoppedMode;
}

bool gmFlyAircraft::IsActive() {
  return m_flyMode != c_stoppedMode;
}

bool gmFlyAircraft::Stopping() {
  return m_flyMode == c_deceleratingMode || !IsActive();
}

// Also writes the actor's position into the caller's path, so that the curve built from it begins
// where the flyer is.
void gmFlyAircraft::ResetToActor(utPathResult* path) {
  const mlVector3D p = m_flyer->GetPosition();
  if (path != nullptr) path->m_startPosition = p;
  m_pathPoint = p;
  m_lookAheadTarget = p;
  m_toPathDirection = mlVector3DZero;
}

void gmFlyAircraft::Start(utPathResult* path) {
  m_stopAtEnd = false;
  m_heading = gmScriptRoutines::ExtractSafeAxisZ(m_flyer->GetOrientation());
  m_bank = 0.0f;
  m_bankRate = 0.0f;
  ResetToActor(path);
  m_flyMode = c_startingMode;
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(m_flyer)) flyer->ActivateThrusters(Forward());
  StartFlying(path);
}

void gmFlyAircraft::InitialiseSmoothPath(utPathResult* path) {
  // The turning radius is top speed over turn rate: 30 at a rate of 0.5 gives 60.
  m_smoothedPath.CreateForAircraft(*path, Forward(), m_staticData->maxSpeed / m_staticData->turnRate, m_formationOffset,
                                   c_clearance);
  m_lookAheadCaret.Reset(m_smoothedPath);
}

void gmFlyAircraft::SetNewPath(utPathResult* path) {
  if (path == nullptr) return;
  m_stopAtEnd = false;
  ResetToActor(path);
  // Built from the present flight direction; speed, bank and mode are left alone, so the flight
  // carries on without a new start.
  m_smoothedPath.CreateForAircraft(*path, m_direction, m_staticData->maxSpeed / m_staticData->turnRate,
                                   m_formationOffset, c_clearance);
  m_lookAheadCaret.Reset(m_smoothedPath);
  // Only the look-ahead point gets this lead. UpdateVelocity then moves both points by the same
  // step, which keeps the lead.
  m_lookAheadTarget = m_smoothedPath.UpdateTarget3D(m_lookAheadTarget, c_lookAhead, m_lookAheadCaret);
  m_caret.Reset(m_smoothedPath);
}

void gmFlyAircraft::Stop() {
  StopFlight();
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(m_flyer)) flyer->DeactivateThrusters();
  if (m_flyMode == c_stoppedMode) return;
  // Takes the roll out and keeps the heading. The return above leaves the orientation of a flyer
  // already stopped untouched.
  m_flyer->SetOrientation(mlQuaternion(mlAxis::Z, m_heading));
  m_flyMode = c_stoppedMode;
}

void gmFlyAircraft::RenderSmoothPath() {
  m_smoothedPath.Render();
}

void gmFlyAircraft::DoFlyingMode(float dt) {
  TurnWithBank(dt);
  if (auto* flyer = dynamic_cast<gmFlyingActor*>(m_flyer)) flyer->UpdateThrusters(Forward());
  RunMode(dt);
}

void gmFlyAircraft::TurnWithBank(float dt) {
  if (m_staticData == nullptr || m_staticData->turnRate <= 0.0f) return;
  mlVector3D local = m_flyer->GetTransform().TransformPointInverse(m_lookAheadTarget);
  // Height plays no part in the turn. A point straight above or below leaves nothing to normalise,
  // and heading and bank stay as they are.
  local.z = 0.0f;
  if (!local.NormaliseSafe()) return;
  // Dead ahead local.x is 1 and no bank is wanted; at 60 degrees off it is 0.5 and so is the bank;
  // from abeam to behind, the bank is full. A point on the left makes it negative, which raises
  // the heading below.
  float wanted = std::min(1.0f - local.x, 1.0f);
  if (local.y >= 0.0f) wanted = -wanted;
  const float a = c_bankAcceleration * dt;
  const float error = wanted - m_bank;
  const float margin = a > 0.0f ? 0.5f * m_bankRate * m_bankRate / a : 0.0f;
  if (error > 0.0f) {
    m_bankRate = error <= margin ? std::max(m_bankRate - a, 0.0f) : m_bankRate + a;
  } else {
    m_bankRate = -error <= margin ? std::min(m_bankRate + a, 0.0f) : m_bankRate - a;
  }
  m_bank += m_bankRate * dt;
  if (m_bank > 1.0f) {
    m_bank = 1.0f;
    // Without this the rate would go on growing against the limit and delay the roll back.
    m_bankRate = 0.0f;
  } else if (m_bank < -1.0f) {
    m_bank = -1.0f;
    m_bankRate = 0.0f;
  }
  m_heading = mlAngleNormalise(m_heading - m_bank * m_staticData->turnRate * dt);
  // Rebuilt from heading and bank alone, so no pitch is carried over and no error piles up.
  m_flyer->SetOrientation(mlQuaternion(mlAxis::Z, m_heading) * mlQuaternion(mlAxis::X, m_bank * m_staticData->bankAngle));
}

void gmFlyAircraft::UpdateVelocity(float dt) {
  m_direction = Forward();
  const float step = dt * m_speed;
  m_lookAheadTarget = m_smoothedPath.UpdateTarget3D(m_lookAheadTarget, step, m_lookAheadCaret);
  m_pathPoint = m_smoothedPath.UpdateTarget3D(m_pathPoint, step, m_caret);
  m_toPathDirection = m_pathPoint - m_flyer->GetPosition();
  if (!m_toPathDirection.NormaliseSafe()) m_toPathDirection = m_direction;
}

mlVector3D gmFlyAircraft::TotalVelocity(float dt) {
  const float t = m_smoothedPath.Position(m_caret);
  const float k = 1.0f - 0.25f * m_bank / m_staticData->bankAngle;
  // The curve position t weighs the pull: at 0.25 with no bank, a quarter of the step goes towards
  // the path point and three quarters along the nose. Height comes from the path direction alone.
  const mlVector3D flat = (m_toPathDirection * t + m_direction * ((1.0f - t) * k)) * (m_speed * dt);
  return mlVector3D(flat.x, flat.y, m_toPathDirection.z * m_speed * dt);
}

void gmFlyAircraft::StartingMode(float) {
  if (StartGate()) m_flyMode = c_acceleratingMode;
}

void gmFlyAircraft::AcceleratingMode(float dt) {
  const bool topSpeed = AccelerateStep(dt);
  FreezeAnimation();
  // Arrival is tested before top speed, so a short path can go straight to braking. Without a stop
  // request the test is not run and the flyer coasts on past the end.
  if (m_stopAtEnd && ArrivalTest(dt, m_smoothedPath.FinalTarget()))
    m_flyMode = c_deceleratingMode;
  else if (topSpeed)
    m_flyMode = c_coastingMode;
}

void gmFlyAircraft::CoastingMode(float dt) {
  FreezeAnimation();
  if (m_stopAtEnd && ArrivalTest(dt, m_smoothedPath.FinalTarget())) {
    ResumeAnimation();
    m_flyMode = c_deceleratingMode;
  }
}

void gmFlyAircraft::DeceleratingMode(float dt) {
  if (DecelerateStep(dt, m_smoothedPath.FinalTarget())) m_flyMode = c_stoppingMode;
}

void gmFlyAircraft::StoppingMode(float) {
  Stop();
}

void gmFlyAircraft::StoppedMode(float) {}
