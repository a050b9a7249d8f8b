/*
 * Flies a body along a smoothed path to its end and stops there, facing the end point on the way.
 * The flyer chases a carrot that runs ahead on the curve: UpdateVelocity moves the carrot and aims
 * m_direction at it, and TotalVelocity turns the current velocity into a displacement. Modes run
 * from starting through accelerating, coasting and braking to stopped, though coasting is skipped
 * when arrival comes first. Start needs a path and static data, and the later methods rely on
 * that.
 */
#include "game/ai/commands/GM_FlyToPosition.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

const gmFlyingCommand::FlyMode gmFlyToPosition::c_startingMode = static_cast<FlyMode>(&gmFlyToPosition::StartingMode);
const gmFlyingCommand::FlyMode gmFlyToPosition::c_acceleratingMode = static_cast<FlyMode>(&gmFlyToPosition::AcceleratingMode);
const gmFlyingCommand::FlyMode gmFlyToPosition::c_coastingMode = static_cast<FlyMode>(&gmFlyToPosition::CoastingMode);
const gmFlyingCommand::FlyMode gmFlyToPosition::c_deceleratingMode = static_cast<FlyMode>(&gmFlyToPosition::DeceleratingMode);
const gmFlyingCommand::FlyMode gmFlyToPosition::c_stoppingMode = static_cast<FlyMode>(&gmFlyToPosition::StoppingMode);
const gmFlyingCommand::FlyMode gmFlyToPosition::c_stoppedMode = static_cast<FlyMode>(&gmFlyToPosition::StoppedMode);

gmFlyToPosition::gmFlyToPosition(gmActorSimple* actor, const gmFlyingCommandStaticData* data)
    : gmFlyingCommand(actor, data) {
  m_flyMode = c_stoppedMode;
}

void gmFlyToPosition::Initialise() {
  m_flyMode = c_stoppedMode;
}

// The stopped mode alone means inactive, so the constructor, Initialise and Stop each set it.
bool gmFlyToPosition::IsActive() {
  return m_flyMode != c_stoppedMode;
}

// True only between the end of braking and the update that calls Stop; braking itself does not
// count.
bool gmFlyToPosition::Stopping() {
  return m_flyMode == c_stoppingMode;
}

void gmFlyToPosition::Start(utPathResult* path) {
  // Nothing changes on a refused start, so a flight already under way goes on.
  if (path == nullptr || m_staticData == nullptr) return;
  m_flyMode = c_startingMode;
  StartFlying(path);
  // Read after StartFlying, as the carrot is placed on the smoothed path of this flight. The lead
  // gives the flyer a point ahead of it to aim at from the first update.
  m_carrot = m_smoothedPath.UpdateTarget3D(path->m_startPosition, c_carrotLead, m_caret);
  ++m_starts;
  const mlVector3D end = m_smoothedPath.FinalTarget();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlyToPosition: %d flies to (%.2f, %.2f, %.2f) at %.1f, sound %s, engine %s\n",
      gmCreatureBase::ObjectIdOf(m_flyer->GetCreature()), static_cast<double>(end.x), static_cast<double>(end.y),
      static_cast<double>(end.z), static_cast<double>(m_staticData->maxSpeed), gmFlightSounds::SoundName(m_staticData->startSound),
      gmFlightSounds::SoundName(m_staticData->loopSound)));
}

void gmFlyToPosition::Stop() {
  StopFlight();
  m_flyMode = c_stoppedMode;
}

void gmFlyToPosition::DoFlyingMode(float dt) {
  RunMode(dt);
}

void gmFlyToPosition::UpdateVelocity(float dt) {
  // The carrot moves as far as the flyer's speed carries it: at speed 12 and a step of 0.1 it
  // advances 1.2, and at speed 0 it waits.
  m_carrot = m_smoothedPath.UpdateTarget3D(m_carrot, dt * m_speed, m_caret);
  m_direction = m_carrot - m_flyer->GetPosition();
  // A flyer exactly on the carrot has no direction to take, so it gets zero for this update.
  if (!m_direction.NormaliseSafe()) m_direction = mlVector3DZero;
}

mlVector3D gmFlyToPosition::TotalVelocity(float dt) {
  return CurrentVelocity() * dt;
}

// Turns towards the end of the path and not along the curve, so on a bend the body can move partly
// sideways.
void gmFlyToPosition::TurnToEnd(float dt) {
  TurnNoBank(m_smoothedPath.FinalTarget(), dt);
}

// Called as braking begins, so the line appears before the flyer has come to rest.
void gmFlyToPosition::ReportArrival() {
  const mlVector3D end = m_smoothedPath.FinalTarget();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmFlyToPosition: %d arrives at (%.2f, %.2f, %.2f), sound %s\n", gmCreatureBase::ObjectIdOf(m_flyer->GetCreature()),
      static_cast<double>(end.x), static_cast<double>(end.y), static_cast<double>(end.z),
      gmFlightSounds::SoundName(m_staticData->arriveSound)));
}

void gmFlyToPosition::StartingMode(float dt) {
  if (StartGate()) {
    if (auto* flyer = dynamic_cast<gmFlyingActor*>(m_flyer)) flyer->ActivateThrusters(m_direction);
    m_flyMode = c_acceleratingMode;
  }
  TurnToEnd(dt);
}

void gmFlyToPosition::AcceleratingMode(float dt) {
  auto* flyer = dynamic_cast<gmFlyingActor*>(m_flyer);
  if (flyer != nullptr) flyer->UpdateThrusters(m_direction);
  const bool topSpeed = AccelerateStep(dt);
  FreezeAnimation();
  // Arrival wins over top speed when both fall in one update; otherwise the flyer would coast
  // before braking. Both ways out shut the thrusters down, so they burn only while accelerating.
  if (ArrivalTest(dt, m_smoothedPath.FinalTarget())) {
    if (flyer != nullptr) flyer->DeactivateThrusters();
    ReportArrival();
    m_flyMode = c_deceleratingMode;
  } else if (topSpeed) {
    if (flyer != nullptr) flyer->DeactivateThrusters();
    m_flyMode = c_coastingMode;
  }
  TurnToEnd(dt);
}

void gmFlyToPosition::CoastingMode(float dt) {
  FreezeAnimation();
  if (ArrivalTest(dt, m_smoothedPath.FinalTarget())) {
    ResumeAnimation();
    ReportArrival();
    m_flyMode = c_deceleratingMode;
  }
  TurnToEnd(dt);
}

void gmFlyToPosition::DeceleratingMode(float dt) {
  // The switch takes effect at the next update, when StoppingMode calls Stop.
  if (DecelerateStep(dt, m_smoothedPath.FinalTarget())) m_flyMode = c_stoppingMode;
  TurnToEnd(dt);
}

void gmFlyToPosition::StoppingMode(float) {
  Stop();
}

void gmFlyToPosition::StoppedMode(float) {}
