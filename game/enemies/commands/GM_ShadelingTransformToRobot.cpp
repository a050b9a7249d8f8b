/*
 * Changes a body from vehicle to robot by playing the transform animation backwards from its end.
 * Initialise looks up the controller, so the animation index must be set in the data before it
 * runs. Start begins the change at once or waits until the actor is ready, and BeginChange sets
 * the speed, animation, path and sound. For a body with a mixer, Update then carries the node
 * along that path and hands over to the robot animation.
 */
#include "game/enemies/commands/GM_ShadelingTransformToRobot.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

gmShadelingTransformToRobot::gmShadelingTransformToRobot(gmActorSimple* actor)
    : gmShadelingTransform(actor), m_data(new TransformData) {}

gmShadelingTransformToRobot::~gmShadelingTransformToRobot() {
  delete m_data;
}

void gmShadelingTransformToRobot::Initialise() {
  // Stays null for a body with a mixer or without a transform animation, and the code below checks
  // for that before using it.
  m_transformController = GetActor() != nullptr && GetActor()->GetMixer() == nullptr && m_data->transformAnim != -1
                              ? GetAnimController(m_data->transformAnim)
                              : nullptr;
}

bool gmShadelingTransformToRobot::Start(bool snap) {
  gmActorSimple* actor = GetActor();
  if (snap) {
    if (gmAnimationMixer* mixer = actor->GetMixer())
      mixer->StopAnim(m_data->transformAnim);
    else if (m_transformController != nullptr)
      m_transformController->SetPlaying(false);
    m_active = false;
    return true;
  }
  m_active = true;
  if (actor->IsReadyForTransform()) {
    BeginChange();
    m_state = State_Transforming;
  } else {
    m_state = State_WaitingForReady;
  }
  StartCommand();
  return true;
}

void gmShadelingTransformToRobot::BeginChange() {
  gmActorSimple* actor = GetActor();
  // Must run once per change, or the scale would shrink again: 1.6 becomes 1.0, then 0.625. Both
  // callers move to State_Transforming straight afterwards.
  actor->SetGlobalSpeedScale(actor->GetGlobalSpeedScale() / c_vehicleSpeedScale);
  gmAnimationMixer* mixer = actor->GetMixer();
  const int transform = m_data->transformAnim;
  float length = 0.0f;
  if (mixer != nullptr) {
    const gmStartAnimDesc desc = {m_data->timeScale, true, c_defaultStartAnimDesc.fadeInTime, 1.0f};
    mixer->StartAnim(transform, desc);
    // Backwards playback has to begin at the end; Update takes a percentage of 0 as finished.
    mixer->SetPercent(transform, 1.0f);
    length = mixer->GetLength(transform);
  } else if (m_transformController != nullptr) {
    length = m_transformController->GetLength();
    m_transformController->SetTime(length);
    m_transformController->SetBackwards(true);
    m_transformController->SetPlaybackType(anAnimationPlaybackType_Once);
    m_transformController->SetPlaying(true);
  }
  mlVector3D velocity = CreatureVelocity();
  velocity.z = 0.0f;
  m_startPosition = ActorPosition();
  // Where the body would get to at its present level velocity while the animation plays: 10 units
  // per second for 1.5 s at time scale 1 gives 15 units. With no animation the length is 0 and the
  // target is the start.
  m_targetPosition = m_startPosition + velocity * (m_data->timeScale * length);
  gmCollisionSceneHeightResult below;
  const gmCollisionSceneManager* collision = gmCollisionSceneManager::GetInstance();
  if (collision != nullptr && collision->GetHeightAtPoint(below, m_targetPosition, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f))
    m_targetPosition.z -= below.height;
  PlaySound(m_data->sound);
}

void gmShadelingTransformToRobot::Update(float) {
  if (!m_active) return;
  gmActorSimple* actor = GetActor();
  switch (m_state) {
    case State_WaitingForReady:
      // Only notes the readiness; the change itself begins on the next Update.
      if (actor->IsReadyForTransform()) m_state = State_Ready;
      break;
    case State_Ready:
      BeginChange();
      m_state = State_Transforming;
      break;
    case State_Transforming: {
      gmAnimationMixer* mixer = actor->GetMixer();
      if (mixer == nullptr) break;
      const int transform = m_data->transformAnim;
      if (mixer->GetPercent(transform) <= 0.0f) {
        actor->SetGroundMode(1);
        Stop();
        mixer->StopAnim(transform);
        mixer->StartAnim(m_data->robotAnim, c_defaultStartAnimDesc);
      } else if (m_data->moveActor) {
        const float length = mixer->GetLength(transform);
        // Time runs down from the length to 0, so the fraction is turned round to grow from 0 to
        // 1: at 1.5 s of a 2 s animation it is 0.25. A zero length gives 1, the target itself.
        const float f = length > 0.0f ? (length - mixer->GetTime(transform)) / length : 1.0f;
        PlaceNode(mlInterpolate(f, m_startPosition, m_targetPosition));
      }
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmShadelingTransformToRobot::SnapStop() {
  if (gmActorSimple* actor = GetActor(); actor != nullptr && actor->GetMixer() != nullptr)
    actor->GetMixer()->StopAnim(m_data->transformAnim);
  m_active = false;
}
