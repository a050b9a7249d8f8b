/*
 * Runs the change to vehicle form under its owner's calls. Initialise fetches a controller for a
 * body without a mixer, Start speeds the body up and then snaps or launches the animation, and
 * Update carries a mixer body along a line fixed at the start until the animation ends. On a body
 * without a mixer Initialise has to come before Start, which animates nothing while
 * m_transformController is null.
 */
#include "game/enemies/commands/GM_ShadelingTransformToVehicle.h"

#include "animation/AN_AnimationController.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

gmShadelingTransformToVehicle::gmShadelingTransformToVehicle(gmActorSimple* actor)
    : gmShadelingTransform(actor), m_data(new TransformData) {}

gmShadelingTransformToVehicle::~gmShadelingTransformToVehicle() {
  delete m_data;
}

void gmShadelingTransformToVehicle::Initialise() {
  m_transformController =
      GetActor() != nullptr && GetActor()->GetMixer() == nullptr ? GetAnimController(m_data->transformAnim) : nullptr;
}

bool gmShadelingTransformToVehicle::Start(bool snap) {
  gmActorSimple* actor = GetActor();
  // The factor multiplies the scale already there, on a snap too, so two starts without a change
  // back between them would give 1.6 x 1.6 = 2.56.
  actor->SetGlobalSpeedScale(actor->GetGlobalSpeedScale() * c_vehicleSpeedScale);
  gmAnimationMixer* mixer = actor->GetMixer();
  const int transform = m_data->transformAnim;
  if (snap) {
    if (mixer != nullptr) {
      mixer->StartAnim(transform, c_defaultStartAnimDesc);
      mixer->SetPercent(transform, 1.0f);
    } else if (m_transformController != nullptr) {
      m_transformController->SetPlaying(true);
      m_transformController->SetPaused(true);
      m_transformController->SetPlaybackType(anAnimationPlaybackType_Hold);
      m_transformController->SetTime(m_transformController->GetLength());
    }
    m_active = false;
    return true;
  }
  const mlVector3D velocity = CreatureVelocity();
  if (mixer != nullptr) {
    mixer->SetPercent(transform, 0.0f);
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.durationScale = m_data->timeScale;
    mixer->StartAnim(transform, desc);
    const float duration = m_data->timeScale * mixer->GetLength(transform);
    m_startPosition = ActorPosition();
    // The course is fixed here from one velocity sample. A 2 second animation at time scale 0.5
    // lasts 1 second, so a creature moving at 10 units a second is aimed 10 units further on.
    m_targetPosition = m_startPosition + velocity * duration + mlVector3D(0.0f, 0.0f, c_rise);
  } else if (m_transformController != nullptr) {
    m_transformController->SetTime(0.0f);
    m_transformController->SetBackwards(false);
    m_transformController->SetPlaybackType(anAnimationPlaybackType_Hold);
    // The transform animation is faded in only beside a robot animation that is playing; with
    // neither playing, no tween is started on it.
    for (const int robot : {m_data->firstRobotAnim, m_data->secondRobotAnim}) {
      anAnimationController* controller = GetAnimController(robot);
      if (controller == nullptr || !controller->IsPlaying()) continue;
      controller->StartTween(anAnimationTweenType_Linear, 0.0f, c_handOverTime);
      m_transformController->StartTween(anAnimationTweenType_Linear, 1.0f, c_handOverTime);
    }
    m_transformController->SetPlaying(true);
  }
  PlaySound(m_data->sound);
  m_active = true;
  StartCommand();
  return true;
}

void gmShadelingTransformToVehicle::Update(float) {
  gmAnimationMixer* mixer = GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
  if (!m_active || mixer == nullptr) return;
  const int transform = m_data->transformAnim;
  if (mixer->IsPlaying(transform) && mixer->GetTime(transform) < mixer->GetLength(transform)) {
    // The place follows the animation's percentage instead of summed frame times, so body and
    // animation cannot drift apart.
    if (m_data->moveActor) PlaceNode(mlInterpolate(mixer->GetPercent(transform), m_startPosition, m_targetPosition));
  } else {
    mixer->SetPercent(transform, 1.0f);
    if (m_data->leaveTheGround) GetActor()->SetGroundMode(0);
    Stop();
  }
}
