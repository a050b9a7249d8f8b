/*
 * Walks the tank along a path by advancing a steering path each update and copying its position
 * and heading to the animation actor. Update calls whichever mode m_mode points at, and the same
 * pointer tells whether the command is active. Start selects ActiveMode, which falls back to
 * NullMode once the steering has arrived or lost its speed. Stop merely begins the braking, during
 * which the body turns to the enemy instead of along the path; SnapStop ends the walk at once.
 */
#include "game/enemies/spidertank/GM_SpiderTankMove.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/enemies/spidertank/GM_SpiderTankClipSounds.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

#include <cmath>
#include <functional>

namespace gmSpiderTankMoveImpl {

// The horizontal direction of v at unit length, or zero when v is vertical or zero.
mlVector3D Flat(mlVector3D v) {
  v.z = 0.0f;
  if (!v.NormaliseSafe()) return mlVector3DZero;
  return v;
}

}  // namespace gmSpiderTankMoveImpl

gmSpiderTankMove::gmSpiderTankMove(gmActorSimple* actor, utSteeringPath_StaticData* data)
    : gmMoveCommand(actor), m_steeringPath(data), m_sounds(new gmSpiderTankClipSounds) {
  m_mode = &gmMoveCommand::NullMode;
}

gmSpiderTankMove::~gmSpiderTankMove() {
  delete m_sounds;
}

gmActorSpiderTank* gmSpiderTankMove::Tank() const {
  return static_cast<gmActorSpiderTank*>(GetActor());
}

void gmSpiderTankMove::Initialise() {
  m_sounds->MakeTriggers(Tank()->GetController(gmActorSpiderTank::Anim_Walk));
}

void gmSpiderTankMove::Update(float dt) {
  // The pointer is to a virtual member of the base class, so the call reaches this class's
  // override.
  std::invoke(m_mode, this, dt);
}

void gmSpiderTankMove::Start(utPathResult* path) {
  // The steering must have the path before CurrentWaypoint is read from it for the flip below.
  m_steeringPath.Initialise(path, mlVector3DZero, 1.0f, false);
  m_mode = &gmMoveCommand::ActiveMode;
  m_stopping = false;
  gmActorSpiderTank* tank = Tank();
  tank->StartAnim(gmActorSpiderTank::Anim_Walk, 1.0f, false);
  tank->FlipFacingDirectionTowards(m_steeringPath.CurrentWaypoint());
  m_steeringPath.SynchOrientation();
  StartCommand();
}

// The command stays active after this: ActiveMode goes on steering until the speed is gone or the
// path's end is reached.
void gmSpiderTankMove::Stop() {
  m_stopping = true;
  m_steeringPath.stopRequested = true;
}

void gmSpiderTankMove::SnapStop() {
  Tank()->StopAnim(gmActorSpiderTank::Anim_Walk);
  m_mode = &gmMoveCommand::NullMode;
}

void gmSpiderTankMove::ActiveMode(float dt) {
  // Both distances are squared, so they compare without a root. The m_stopping test makes the walk
  // ask for braking only once.
  if (!m_stopping && m_steeringPath.DistanceToDestinationSquared() < m_steeringPath.StoppingDistanceSquared()) Stop();
  m_steeringPath.Update(dt);
  gmActorSpiderTank* tank = Tank();
  anAnimationActor* node = GetAnimActor();
  if (node != nullptr) {
    mlVector3D position = m_steeringPath.position;
    // The steering's height is dropped and the node's present one written back, so walking never
    // raises or lowers the body.
    position.z = node->GetLocalToParentTransform() != nullptr ? node->GetLocalToParentTransform()->GetTranslation().z : 0.0f;
    node->SetPosition(position);
  }
  UpdateFacing();
  const float top = GetMaxSpeed();
  // A speed of 3 with a top speed of 4 gives the walk clip a weight of 0.75; a top speed of 0
  // gives 0 and so ends the walk below.
  const float fraction = top > 0.0f ? m_steeringPath.speed / top : 0.0f;
  if (m_steeringPath.arrived || fraction <= 0.0f) {
    m_mode = &gmMoveCommand::NullMode;
    tank->StopAnim(gmActorSpiderTank::Anim_Walk);
    return;
  }
  if (anAnimationController* walk = tank->GetController(gmActorSpiderTank::Anim_Walk)) walk->SetWeight(fraction);
  m_sounds->Update(tank->GetPosition());
}

void gmSpiderTankMove::UpdateFacing() {
  anAnimationActor* node = GetAnimActor();
  if (node == nullptr) return;
  const mlTransform* transform = node->GetLocalToParentTransform();
  const mlQuaternion r = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  gmActorSpiderTank* tank = Tank();
  if (m_stopping) {
    const gmCreatureAI* creature = tank->GetAICreature();
    const gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
    if (enemy == nullptr) return;
    const mlVector3D at = tank->GetPosition();
    mlVector3D d = enemy->GetPosition() - at;
    if (!d.NormaliseSafe()) return;
    const mlVector3D local = transform != nullptr ? transform->TransformPointInverse(enemy->GetPosition()) : enemy->GetPosition() - at;
    mlVector3D axis;
    // Picks the body axis nearest the enemy, in the body's own space: an enemy at (-3, 8) selects
    // +Y, one at (-9, 2) selects -X, and equal sizes go to X.
    if (std::fabs(local.y) > std::fabs(local.x))
      axis = local.y < 0.0f ? r.TransformVectorY() * -1.0f : r.TransformVectorY();
    else
      axis = local.x < 0.0f ? r.TransformVectorX() * -1.0f : r.TransformVectorX();
    const mlQuaternion q = mlQuaternionFromVectorRotation(axis, d);
    node->SetOrientation(mlQuaternionInterpolate(c_stopTurnFactor, r, r * q, 0));
    return;
  }
  const mlVector3D forward = gmSpiderTankMoveImpl::Flat(mlQuaternion(mlAxis::Z, m_steeringPath.heading).TransformVectorX());
  const mlVector3D current = gmSpiderTankMoveImpl::Flat(r.TransformVectorX());
  // With the body's X axis vertical there is no heading to correct, so the orientation is left
  // alone.
  if (forward.MagnitudeSquared() == 0.0f || current.MagnitudeSquared() == 0.0f) return;
  const mlQuaternion q = mlQuaternionFromVectorRotation(current, forward);
  // Both directions are flat, so q turns about the vertical, and multiplying it on the left
  // applies it in the parent's space and keeps the body's tilt. A heading of 90 degrees with the
  // body at 60 gives a turn of 30, made in full in this update.
  node->SetOrientation(q * r);
}
