/*
 * Moves a hovering actor along a steering path while easing its height towards a band above the
 * ground. Start loads the path and selects the active handler; each Update then advances the
 * steering, derives the next position from it, applies that and turns the actor, until arrival or
 * lost speed selects the idle handler. Positions and headings go to the animation node when there
 * is one and to the actor otherwise.
 */
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

#include <cmath>
#include <functional>

namespace gmCommand_FlyToPositionStayingCloseToGround2Impl {

// The height of `point` above the ground below it, the query cast down from the check distance above it;
// false when it finds no ground.
bool HeightAboveGround(const mlVector3D& point, float& height) {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  if (scene == nullptr) return false;
  const mlVector3D& rise = gmCommand_FlyToPositionStayingCloseToGround2::s_groundHeightCheckDistance;
  gmCollisionSceneHeightResult result;
  if (!scene->GetHeightAtPoint(result, point + rise, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f)) return false;
  // The result is measured from the raised point, so the rise of 10 comes off again: 14 means the
  // point is 4 above the ground, and 8 means it lies 2 below it.
  height = result.height - rise.z;
  return true;
}

}  // namespace gmCommand_FlyToPositionStayingCloseToGround2Impl

gmCommand_FlyToPositionStayingCloseToGround2::gmCommand_FlyToPositionStayingCloseToGround2(
    gmActorSimple* actor, utSteeringPath_StaticData* steeringData,
    gmCommand_FlyToPositionStayingCloseToGround2_StaticData* staticData)
    : gmMoveCommand(actor), m_steering(steeringData), m_staticData(staticData) {
  // Idle from the outset, so that Update has a handler to call before the first Start.
  m_mode = &gmMoveCommand::NullMode;
}

float gmCommand_FlyToPositionStayingCloseToGround2::GetMaxSpeed() {
  return m_steering.GetStaticData()->maxSpeed;
}

void gmCommand_FlyToPositionStayingCloseToGround2::Start(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  m_mode = &gmMoveCommand::ActiveMode;
  m_stopping = false;
  StartCommand();
}

// Replaces the path only: the handler and the stop flag stay as they are, so an idle command
// remains idle until Start.
void gmCommand_FlyToPositionStayingCloseToGround2::SetNewPath(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
}

// Only the handler changes; the actor stays where it is, and the stop flag keeps its value until
// the next Start.
void gmCommand_FlyToPositionStayingCloseToGround2::SnapStop() {
  m_mode = &gmMoveCommand::NullMode;
}

mlVector3D gmCommand_FlyToPositionStayingCloseToGround2::CurrentVelocity() {
  const gmCreatureBase* creature = GetActor() != nullptr ? GetActor()->GetCreature() : nullptr;
  return creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
}

void gmCommand_FlyToPositionStayingCloseToGround2::Update(float dt) {
  // Through std::invoke: the handlers are virtual, and the compiler's undefined-behaviour check misreads a
  // virtual member-function pointer called as this->* (it reports a null object).
  std::invoke(m_mode, this, dt);
}

bool gmCommand_FlyToPositionStayingCloseToGround2::UpdateMotion(float dt) {
  // Stop merely raises the flag that Stopping reports; the flight goes on until the test for rest
  // below. Comparing squares avoids a square root.
  if (!m_stopping && m_steering.DistanceToDestinationSquared() < m_steering.StoppingDistanceSquared()) Stop();
  // The steering has to advance first, because UpdatePosition measures this frame's step from the
  // actor's old position to the steering's new one.
  m_steering.Update(dt);
  const mlVector3D next = UpdatePosition(dt);
  gmActorSimple* actor = GetActor();
  anAnimationActor* animActor = GetAnimActor();
  if (animActor != nullptr)
    animActor->SetPosition(next);
  else
    actor->SetPosition(next);
  float height = 0.0f;
  const bool ground = gmCommand_FlyToPositionStayingCloseToGround2Impl::HeightAboveGround(next, height);
  const float maxSpeed = m_steering.GetStaticData()->maxSpeed;
  // Written as a negated comparison so that a quotient that is not a number, as from 0 divided by
  // 0, also counts as rest. The last position has already been applied by then.
  if (m_steering.arrived || !(m_steering.speed / maxSpeed > 0.0f)) {
    m_mode = &gmMoveCommand::NullMode;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCommand_FlyToPositionStayingCloseToGround2: %d comes to rest at (%.1f, %.1f, %.1f), %s%.2f above the ground\n",
        gmCreatureBase::ObjectIdOf(actor->GetCreature()), static_cast<double>(next.x), static_cast<double>(next.y),
        static_cast<double>(next.z), ground ? "" : "no ground: ", static_cast<double>(ground ? height : 0.0f)));
    return false;
  }
  const mlVector3D x = actor->GetOrientation().TransformVectorX();
  // Read even when the heading is fixed, because the debug line reports it.
  float heading = std::atan2(x.y, x.x);
  if (!m_staticData->fixedHeading) {
    const float now = heading;
    const mlVector3D p = actor->GetPosition();
    const mlVector3D w = m_steering.CurrentWaypoint();
    const float wanted = std::atan2(w.y - p.y, w.x - p.x);
    // The change is capped per frame: at 2 radians per second, a frame of 0.05 s allows 0.1
    // radians. The record's default rate is so large that it sets no practical limit.
    heading = gmScriptRoutines::LimitAngle(now, wanted, dt * m_staticData->turnRate);
    // Built from the heading alone, so any pitch or roll the actor had is dropped.
    const mlQuaternion turned(mlAxis::Z, heading);
    if (animActor != nullptr)
      animActor->SetOrientation(turned);
    else
      actor->SetOrientation(turned);
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCommand_FlyToPositionStayingCloseToGround2: %d %s at (%.2f, %.2f, %.2f), %s%.2f above the ground, heading "
      "%.3f, speed %.2f\n",
      gmCreatureBase::ObjectIdOf(actor->GetCreature()), m_staticData->fixedHeading ? "strafes" : "flies",
      static_cast<double>(next.x), static_cast<double>(next.y), static_cast<double>(next.z),
      ground ? "" : "no ground: ", static_cast<double>(ground ? height : 0.0f), static_cast<double>(heading),
      static_cast<double>(m_steering.speed)));
  return true;
}

mlVector3D gmCommand_FlyToPositionStayingCloseToGround2::UpdatePosition(float) {
  const mlVector3D p = GetActor()->GetPosition();
  const mlVector3D& s = m_steering.position;
  const mlVector3D w = m_steering.CurrentWaypoint();
  const float ideal = m_staticData->idealHeight;
  // Extends this frame's horizontal step twelvefold at the actor's present height: a step of 0.5
  // along X looks 6 units ahead.
  mlVector3D ahead(p.x + c_lookAheadSteps * (s.x - p.x), p.y + c_lookAheadSteps * (s.y - p.y), p.z);
  ahead = gmScriptRoutines::ClosestPoint2D(p, ahead, w);
  float h = 0.0f;
  // With no ground ahead there is nothing to measure against, so the actor moves horizontally and
  // keeps its height.
  if (!gmCommand_FlyToPositionStayingCloseToGround2Impl::HeightAboveGround(ahead, h)) return mlVector3D(s.x, s.y, p.z);
  // With an ideal height of 4 the band runs from 3.4 to 4.6: a point 3 above the ground is raised
  // by 0.4, one at 6 is lowered by 1.4, and one inside the band is left alone. The height is
  // changed along with the point, so that their difference below is still the ground's level.
  if (h < c_lowestHeight * ideal) {
    ahead.z += c_lowestHeight * ideal - h;
    h = c_lowestHeight * ideal;
  } else if (h > c_highestHeight * ideal) {
    ahead.z -= h - c_highestHeight * ideal;
    h = c_highestHeight * ideal;
  }
  float here = 0.0f;
  if (gmCommand_FlyToPositionStayingCloseToGround2Impl::HeightAboveGround(p, here)) {
    const float groundHere = p.z - here;
    const float groundAhead = ahead.z - h;
    // Cancels a descent only, never a climb. At height 10, with 4 to the ground here, the ground
    // lies at 6; if it lies at 4.5 ahead, the drop of 1.5 keeps the actor level.
    if (ahead.z < p.z && groundHere - groundAhead >= c_fallingGround) ahead.z = p.z;
  }
  // Closes one twelfth of the difference, so a target 0.6 higher raises the actor by 0.05. The
  // share is per frame and takes no account of the frame's length.
  return mlVector3D(s.x, s.y, p.z + (ahead.z - p.z) / c_lookAheadSteps);
}

