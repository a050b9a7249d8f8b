/*
 * Runs a flight frame by frame: Update runs the mode, has the velocity worked out and moves the
 * actor by the result. StartFlying must come first, as it zeroes speed and direction, then smooths
 * the path and sets the caret on it. A null path leaves the previous curve and caret in place.
 */
#include "game/ai/commands/GM_FlyingCommand.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <functional>

gmFlyingCommand::gmFlyingCommand(gmActorSimple* actor, const gmFlyingCommandStaticData* data)
    : gmFlyingHelper(actor, data), gmMoveCommand(actor) {
  m_mode = &gmMoveCommand::NullMode;
}

float gmFlyingCommand::GetMaxSpeed() {
  return m_staticData != nullptr ? m_staticData->maxSpeed : 0.0f;
}

void gmFlyingCommand::Start(utPathResult* path) {
  StartFlying(path);
}

void gmFlyingCommand::StartFlying(utPathResult* path) {
  ResetFlight();
  StartFlightAnimation();
  if (path != nullptr) {
    // This writes into the caller's path, and has to come before the smoothing so that the curve
    // begins where the flyer is now.
    path->m_startPosition = m_flyer->GetPosition();
    InitialiseSmoothPath(path);
    m_caret.Reset(m_smoothedPath);
  }
  StartCommand();
}

void gmFlyingCommand::InitialiseSmoothPath(utPathResult* path) {
  m_smoothedPath.Initialise(*path, m_formationOffset);
}

mlVector3D gmFlyingCommand::Forward() const {
  return m_flyer->GetOrientation().TransformVectorX();
}

void gmFlyingCommand::RunMode(float dt) {
  // Through std::invoke: see gmMoveCommand's modes.
  if (m_flyMode != nullptr) std::invoke(m_flyMode, this, dt);
}

void gmFlyingCommand::Update(float dt) {
  if (!IsActive()) return;
  DoFlyingMode(dt);
  UpdateVelocity(dt);
  // TotalVelocity has already taken dt into account, so its result is a displacement and must not
  // be scaled again.
  MoveBy(TotalVelocity(dt));
}

bool gmFlyingCommand::IsWithinRangeOfEnd(float range) {
  return DistanceSquaredTo(m_smoothedPath.FinalTarget()) < range * range;
}
