/*
 * Drives a tank by letting a steering path compute position, heading and speed, then copying the
 * results to the scene node, the actor and the move animation. Start decides once whether the
 * whole drive is made in reverse and hands that, with the squad's speed scale, to the steering.
 * ActiveMode runs UpdateMotion each update until the steering reports arrival, when SnapStop
 * restores the animation speed and returns to NullMode.
 */
#include "game/enemies/behaviours/GM_MoveTank.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"

#include <algorithm>
#include <cmath>

gmMoveTank::gmMoveTank(gmActorSimple* actor, utSteeringPath_StaticData* steeringData)
    : gmMoveCommand(actor), m_data(new MoveData), m_steering(steeringData) {
  m_mode = static_cast<Mode>(&gmMoveTank::NullMode);
}

gmMoveTank::~gmMoveTank() { delete m_data; }

void gmMoveTank::Initialise() {
  m_initialised = true;
  m_currentAnim = m_data->moveAnim;
  m_reverse = false;
}

float gmMoveTank::SpeedScale() {
  const auto* creature = dynamic_cast<const gmCreatureAI*>(GetActor()->GetCreature());
  const gmSquad* squad = creature != nullptr ? creature->GetSquad() : nullptr;
  if (squad == nullptr || !squad->AreInFormation()) return 1.0f;
  const float own = GetAverageSpeed();
  // Guards the division below against a top speed of zero.
  if (own <= 0.0f) return 1.0f;
  // With an own speed of 10, a slowest patrol speed of 7 gives 0.7, one of 3 is raised to 0.5 and
  // one of 15 is held at 1.
  return std::clamp(squad->GetSlowestPatrolSpeed() / own, 0.5f, 1.0f);
}

void gmMoveTank::Start(utPathResult* path) {
  if (path == nullptr) return;
  // Returns before anything is changed, so a drive already under way carries on.
  if ((path->m_endPosition - path->m_startPosition).MagnitudeSquared() < c_shortestPathSquared) return;
  const float scale = SpeedScale();
  const mlVector3D facing = Facing();
  const mlVector3D to = path->m_endPosition - GetActor()->GetPosition();
  // The difference of two angles can pass half a turn and is wrapped below. A goal at 170 degrees
  // with the tank facing -170 gives 340, which becomes -20, so it drives forwards.
  float off = std::atan2(to.y, to.x) - std::atan2(facing.y, facing.x);
  while (off > mlPi) off -= 2.0f * mlPi;
  while (off < -mlPi) off += 2.0f * mlPi;
  m_reverse = std::fabs(off) > c_reverseAngle;
  m_steering.Initialise(path, m_formationOffset, scale, m_reverse);
  m_currentAnim = m_data->moveAnim;
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StartAnim(m_currentAnim, c_defaultStartAnimDesc);
    // The drive sets the animation's speed each update; until then it stands at its start.
    mixer->SetPlaybackSpeed(m_currentAnim, 0.0f);
    mixer->SetPercent(m_currentAnim, 0.0f);
  }
  m_mode = static_cast<Mode>(&gmMoveTank::ActiveMode);
  m_stopping = false;
  m_timeLimit = c_noTimeLimit;
  StartCommand();
}

bool gmMoveTank::UpdateMotion(float dt) {
  // Marks the braking phase once; the drive itself goes on until the steering reports arrival.
  if (!m_stopping && m_steering.DistanceToDestinationSquared() < m_steering.StoppingDistanceSquared()) Stop();
  m_steering.Update(dt);
  if (gxSceneNode* node = GetAnimActor()) {
    // The steering supplies only x and y here, so the node's own height is kept.
    const mlTransform* transform = node->GetLocalToParentTransform();
    const float z = transform != nullptr ? transform->GetTranslation().z : 0.0f;
    node->SetPosition(m_steering.position.x, m_steering.position.y, z);
  }
  mlQuaternion facing(mlAxis::Z, m_steering.heading);
  // The steering heading is the direction of travel; in reverse the hull is turned half a circle
  // from it, so travel at 90 degrees shows the tank facing 270.
  if (m_reverse) facing = facing * mlQuaternion(mlAxis::Z, mlPi);
  GetActor()->SetOrientation(facing);
  if (m_steering.arrived) {
    SnapStop();
    return false;
  }
  return true;
}

void gmMoveTank::ActiveMode(float dt) {
  // After arrival SnapStop has already reset the playback speed to 1, and going on would overwrite
  // it.
  if (!UpdateMotion(dt)) return;
  const float top = m_steering.GetStaticData()->maxSpeed;
  // Half the top speed with a scale of 1 plays the animation at 0.5; a top speed of zero gives 0
  // instead of a division by zero.
  const float speed = (top != 0.0f ? m_steering.speed / top : 0.0f) * m_data->animSpeedScale;
  if (gmAnimationMixer* mixer = Mixer())
    mixer->SetPlaybackSpeed(m_currentAnim, speed);
  else if (anAnimationController* controller = GetAnimController(m_currentAnim))
    controller->SetSpeed(speed);
}

void gmMoveTank::SnapStop() {
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StopAnim(m_currentAnim);
    // The drive left the animation at its own pace, so normal speed is restored for its next use.
    mixer->SetPlaybackSpeed(m_currentAnim, 1.0f);
  } else if (anAnimationController* controller = GetAnimController(m_currentAnim)) {
    controller->SetSpeed(1.0f);
  }
  m_mode = static_cast<Mode>(&gmMoveTank::NullMode);
}
