/*
 * Supplies the steps from which flight modes are built, working on one shared speed, one tuning
 * record and one engine voice. A flight begins with ResetFlight, waits at StartGate, gains speed
 * in AccelerateStep until ArrivalTest reports the braking point, and loses it in DecelerateStep.
 * The step functions return true when their stage is over, and the calling mode is expected to
 * move on then. A missing record is tolerated throughout, mostly by treating the stage as finished
 * or its values as 0.
 */
#include "game/ai/commands/GM_FlyingHelper.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>

void gmFlyingHelper::TurnNoBank(const mlVector3D& target, float dt) {
  if (m_staticData == nullptr || m_staticData->turnRate <= 0.0f) return;
  mlVector3D local = m_flyer->GetTransform().TransformPointInverse(target);
  local.z = 0.0f;
  const float lengthSquared = local.x * local.x + local.y * local.y;
  if (lengthSquared <= c_minTurnDistanceSquared) return;
  local = local * (1.0f / std::sqrt(lengthSquared));
  const mlQuaternion orientation = m_flyer->GetOrientation();
  // In the flyer's own space X is forward, so local.x is the cosine of the angle still to turn.
  // Below the threshold that angle is more than one frame's turn and a fixed step is made, its
  // sign taken from the side the target is on; otherwise the rest is closed in one go, which
  // prevents swinging to and fro around the target.
  if (local.x < m_turnThreshold) {
    const float step = m_staticData->turnRate * dt;
    m_flyer->SetOrientation(orientation * mlQuaternion(mlAxis::Z, local.y < 0.0f ? -step : step));
  } else {
    m_flyer->SetOrientation(orientation * mlLookAtConstrainedToZ(local));
  }
}

void gmFlyingHelper::StopFlight() {
  m_speed = 0.0f;
  m_engineVoice.Stop();
}

float gmFlyingHelper::BoostFactor() const {
  if (m_staticData == nullptr) return 1.0f;
  return m_flyer->GetHealth() < m_staticData->boostHealthFraction * m_flyer->GetMaxHealth() ? 2.0f : 1.0f;
}

void gmFlyingHelper::ResetFlight() {
  m_direction = mlVector3DZero;
  m_speed = 0.0f;
  const float rate = m_staticData != nullptr ? m_staticData->turnRate : 0.0f;
  // At a turn rate of 3 radians a second one frame turns 0.0999 radians, giving a threshold of
  // about 0.995. A rate changed later has no effect on it until the next reset.
  m_turnThreshold = mlCosFast(mlAngleNormalise(c_thresholdFrameTime * rate));
}

gmAnimationMixer* gmFlyingHelper::FlightMixer() const {
  return m_flyer != nullptr ? m_flyer->GetMixer() : nullptr;
}

void gmFlyingHelper::StartFlightAnimation() {
  if (m_staticData == nullptr || m_staticData->anim == -1) return;
  if (gmAnimationMixer* mixer = FlightMixer()) mixer->StartAnim(m_staticData->anim, c_defaultStartAnimDesc);
}

bool gmFlyingHelper::StartGate() {
  bool passed = m_staticData == nullptr || m_staticData->anim == -1;
  if (!passed) {
    const gmAnimationMixer* mixer = FlightMixer();
    passed = mixer == nullptr || mixer->GetPercent(m_staticData->anim) >= m_staticData->startPercent;
  }
  // The sound plays on every call that passes, so a mode must stop asking once it has been let
  // through.
  if (passed && m_staticData != nullptr) gmFlightSounds::PlayOneShot(m_staticData->startSound, m_flyer->GetPosition());
  return passed;
}

bool gmFlyingHelper::AccelerateStep(float dt) {
  if (m_staticData == nullptr) return true;
  const float boost = BoostFactor();
  m_speed += dt * boost * m_staticData->acceleration;
  // The boost scales both the gain and the limit: with acceleration 4 and top speed 8, a hurt
  // flyer gains 8 a second up to 16. An acceleration of 0 falls through to top speed at once.
  if (m_speed < boost * m_staticData->maxSpeed && m_staticData->acceleration != 0.0f) return false;
  m_speed = boost * m_staticData->maxSpeed;
  m_engineVoice.StartLoop(m_staticData->loopSound, m_flyer->GetPosition(), m_speed);
  return true;
}

void gmFlyingHelper::FreezeAnimation() {
  if (m_staticData == nullptr || m_staticData->anim == -1 || m_staticData->freezePercent <= 0.0f) return;
  gmAnimationMixer* mixer = FlightMixer();
  if (mixer != nullptr && mixer->GetPercent(m_staticData->anim) >= m_staticData->freezePercent)
    mixer->SetPlaybackSpeed(m_staticData->anim, 0.0f);
}

void gmFlyingHelper::ResumeAnimation() {
  if (m_staticData == nullptr || m_staticData->anim == -1) return;
  if (gmAnimationMixer* mixer = FlightMixer()) mixer->SetPlaybackSpeed(m_staticData->anim, 1.0f);
}

float gmFlyingHelper::DistanceSquaredTo(const mlVector3D& point) const {
  const mlVector3D d = point - m_flyer->GetPosition();
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool gmFlyingHelper::ArrivalTest(float dt, const mlVector3D& finalTarget) {
  const float step = dt * m_speed;
  float threshold = std::max(step * step, c_minArrivalSquared);
  const float deceleration = m_staticData != nullptr ? m_staticData->deceleration : 0.0f;
  if (deceleration > 0.0f) {
    // The braking distance is v²/2a: speed 10 with deceleration 5 needs 10 units, so the squared
    // threshold becomes 100. The frame's own step and the minimum reach keep a flyer that brakes
    // late or not at all from passing over the target unnoticed.
    const float braking = 0.5f * m_speed * m_speed / deceleration;
    threshold = std::max(threshold, braking * braking);
  }
  if (DistanceSquaredTo(finalTarget) > threshold) return false;
  if (m_staticData != nullptr) gmFlightSounds::PlayOneShot(m_staticData->arriveSound, m_flyer->GetPosition());
  return true;
}

bool gmFlyingHelper::DecelerateStep(float dt, const mlVector3D& finalTarget) {
  const float deceleration = m_staticData != nullptr ? m_staticData->deceleration : 0.0f;
  m_speed -= dt * deceleration;
  const float step = dt * m_speed;
  // Braking also ends when the target is within the next step, so leftover speed cannot carry the
  // flyer past it. A deceleration of 0 ends it on the first call.
  if (m_speed > 0.0f && deceleration != 0.0f && DistanceSquaredTo(finalTarget) > std::max(step * step, c_minArrivalSquared))
    return false;
  m_speed = 0.0f;
  return true;
}

void gmFlyingHelper::MoveBy(const mlVector3D& displacement) {
  // The node moves first because FollowEngine reads the position back from it.
  m_flyer->SetPosition(m_flyer->GetPosition() + displacement);
  FollowEngine();
}

void gmFlyingHelper::FollowEngine() {
  m_engineVoice.Follow(m_flyer->GetPosition(), m_speed);
}
