/*
 * Keeps the robot's position and rotation in the beam's coordinates and converts them to the world
 * on each update, so the robot follows the beam as the boss moves it. HandleMoveInTractorBeam
 * turns the local rotation and builds the local velocity; DoUpdate applies it and places the
 * robot. TriggerFlee and UntriggerFlee move nothing themselves: they set the flag, the target up
 * and a fresh blend for later updates to act on. DoPostUpdate watches the distance and the blend
 * and decides when the powered glide takes over.
 */
#include "game/player/states/GM_MorphonStateTractorBeam.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorBossDevourax.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonStateTractorBeamImpl {
// This is the inverse only for unit quaternions; DoStart uses it to go from world to local space.
mlQuaternion Conjugate(const mlQuaternion& q) { return mlQuaternion(q.w, -q.x, -q.y, -q.z); }
}  // namespace gmMorphonStateTractorBeamImpl

gmMorphonStateTractorBeam::gmMorphonStateTractorBeam(gmMorphonData* data) : gmMorphonState(c_name, data) {
  if (data == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(*data);
  host.AddAnimation("StartGlide", true, true, 1.0f, 2, 1.0f);
  host.AddAnimation("GlideIdle", true, true, 1.0f, 2, 1.0f);
}

mlTransform gmMorphonStateTractorBeam::Frame(const gmMorphonData& data) {
  const gxSceneNode* frame = data.holdingBoss != nullptr ? data.holdingBoss->GetBeamFrame() : nullptr;
  if (frame != nullptr) gxSceneUtil::BuildLocalToWorldTransform(m_lastFrame, frame);
  return m_lastFrame;
}

void gmMorphonStateTractorBeam::Letterbox(bool in) {
  if (gmLetterboxBars* bars = gmLetterboxBars::GetInstance()) bars->SetLetterbox(in, 0.5f, false);
}

void gmMorphonStateTractorBeam::DoStart(gmMorphonData& data) {
  using namespace gmMorphonStateTractorBeamImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.FadeInAnimation("GlideIdle", 0.3f);
  data.readyStance = true;
  data.aimEnabled = true;
  data.orientationBlend = 0.0f;
  data.applyVelocity = false;
  data.aimMode = 2;
  host.SetCameraScript(c_camera, 0.0001f);
  // The robot in the beam's frame.
  const mlTransform frame = Frame(data);
  m_localPosition = frame.TransformPointInverse(host.GetPosition());
  // DoUpdate multiplies by the frame's rotation again, so the first placement starts from the
  // orientation the robot came in with.
  m_localRotation = Conjugate(frame.GetRotation()) * host.GetOrientation();
  m_blendStartRotation = m_smoothedRotation = m_localRotation;
  const mlQuaternion boss =
      data.holdingBoss != nullptr ? data.holdingBoss->GetDevouraxOrientation() : frame.GetRotation();
  m_localVelocity = Conjugate(boss).TransformVector(data.worldVelocity);
  m_targetUp = mlVector3D(-1.0f, 0.0f, 0.0f);
  m_fleeing = m_fled = false;
  m_blend = 0.0f;
  m_blendDuration = 1.0f;
  m_steeringOffset = mlVector3DZero;
}

void gmMorphonStateTractorBeam::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.FadeOutAnimation("StartGlide");
  host.FadeOutAnimation("GlideIdle");
  // Takes off the bars that either trigger may have put on; nothing else in this state does.
  Letterbox(false);
}

void gmMorphonStateTractorBeam::HandleMoveInTractorBeam(gmMorphonData& data, float dt) {
  // 1. - 3. The turn toward the target up, eased.
  m_blend = std::min(1.0f, m_blend + dt / m_blendDuration);
  const mlQuaternion q =
      mlQuaternionFromVectorRotation(m_localRotation.TransformVectorZ(), m_targetUp) * m_localRotation;
  if (m_blend < 1.0f) {
    // Smoothstep, flat at both ends: a blend of 0.25 gives 0.1875 - 0.03125, about 0.156, and 0.5
    // gives 0.5.
    const float s = 3.0f * m_blend * m_blend - 2.0f * m_blend * m_blend * m_blend;
    m_localRotation = mlQuaternionInterpolate(s, m_blendStartRotation, q, 0);
  } else {
    m_localRotation = q;
  }
  // 4. The spin about its own Z.
  m_localRotation = m_localRotation * mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), c_spinRate * dt);
  // 5. - 6. Carried, steered and held to the axis.
  const mlVector3D r(0.0f, m_localPosition.y, m_localPosition.z);
  mlVector3D pull = mlVector3DZero;
  mlVector3D steer = mlVector3DZero;
  const mlVector3D z = m_localRotation.TransformVectorZ();
  if (m_fled) {
    m_localVelocity = z * m_fleeSpeed;
  } else if (m_fleeing) {
    m_localVelocity = z * m_fleeSpeed;
    // The whole offset is the pull, with no free zone: 100 units off the axis ask for 100 a second
    // back toward it.
    pull = r * -1.0f;
  } else {
    const float beamSpeed = data.holdingBoss != nullptr ? data.holdingBoss->GetBeamSpeed() : 0.0f;
    m_localVelocity = z * beamSpeed;
    const float distanceSquared = r.MagnitudeSquared();
    // Inside the soft limit nothing pulls. With the blend at 1, a distance of 485 pulls at 15 / 30
    // × 800 = 400, and 500 pulls at 800, as strong as a full push on one stick axis.
    if (distanceSquared > c_softLimit * c_softLimit) {
      const float distance = std::sqrt(distanceSquared);
      pull = r * (-1.0f / distance) * ((distance - c_softLimit) / c_pullSpan) * m_blend * c_steerStrength;
    }
    steer = m_localRotation.TransformVectorY() * (m_blend * data.moveStick.x * c_steerStrength) +
            m_localRotation.TransformVectorX() * (m_blend * data.moveStick.y * c_steerStrength);
  }
  // 7. - 8.
  m_steeringOffset = mlInterpolate(0.5f, m_steeringOffset, steer + pull);
  // The smoothed offset goes halfway to its target on each update: for 800 it runs 400, 600, 700.
  // The velocity was set afresh above, so adding the offset does not pile up.
  m_localVelocity += m_steeringOffset;
}

void gmMorphonStateTractorBeam::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  HandleMoveInTractorBeam(data, dt);
  m_localPosition += m_localVelocity * dt;
  const mlTransform frame = Frame(data);
  host.SetPlacement(frame.TransformPoint(m_localPosition), frame.GetRotation() * m_localRotation);
  data.Update(dt, host.GetPosition(), false);
  data.SetVelocity(frame.TransformVector(m_localVelocity));
  // The interpolation runs from the new rotation to the old smoothed one, so 0.95 keeps most of
  // the old and takes in 5 % of the new on each update.
  m_smoothedRotation = mlQuaternionInterpolate(c_smoothing, m_localRotation, m_smoothedRotation, 0);
  data.aimAngles = mlEulerAnglesFromQuaternion(data.inverseFrameRotation * frame.GetRotation() * m_smoothedRotation *
                                               mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), -c_halfPi));
}

void gmMorphonStateTractorBeam::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Read before the flee distance is tested, so a robot that passes it now first gets its
  // one-second turn upright.
  bool escape = m_fled && m_blend >= 1.0f;
  // A boss gone while it holds the robot lets it go where it is.
  if (data.holdingBoss == nullptr && !m_fled) escape = true;
  if (m_fleeing && m_localPosition.x > m_fleeDistance) {
    if (data.holdingBoss != nullptr) {
      m_blendStartRotation = m_localRotation;
      m_targetUp = mlVector3D(0.0f, 0.0f, 1.0f);
      m_fled = true;
      m_blend = 0.0f;
      m_blendDuration = 1.0f;
      m_fleeing = false;
    } else {
      escape = true;
    }
  }
  if (escape) {
    // The last frame seen stands in for the boss's when the boss is gone.
    const mlTransform frame = Frame(data);
    data.flightOrientation =
        frame.GetRotation() * m_localRotation * mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), -c_halfPi);
    data.flightFlip = true;
    host.SetState(c_statePoweredGlide);
    return;
  }
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}

void gmMorphonStateTractorBeam::TriggerFlee(float seconds) {
  // The negated comparison refuses NaN as well; the time is a divisor below.
  if (!(seconds > 0.0f)) {
    const char* message = qorInternal::FormatDebugString(
        "gmMorphonStateTractorBeam::TriggerFlee: the flight time %g is not positive", static_cast<double>(seconds));
    qorPlatformOutputDebugString(message);
    qorPlatformOutputDebugString("\n");
    qorFatalError(message);
    qorFatalErrorMinimal();
  }
  if (seconds > 1.0f) seconds -= 0.5f;
  m_fleeing = true;
  m_targetUp = mlVector3D(1.0f, 0.0f, 0.0f);
  m_blend = 0.0f;
  m_blendDuration = 1.0f;
  m_blendStartRotation = m_localRotation;
  Letterbox(true);
  // From x = 1600 with 3 s asked, 2.5 s remain and the speed is (2000 + 7600 - 1600) / 2.5 = 3200.
  // Because the goal lies past the flee distance, the robot crosses that distance without slowing.
  m_fleeSpeed = (c_fleeOvershoot + m_fleeDistance - m_localPosition.x) / seconds;
}

void gmMorphonStateTractorBeam::UntriggerFlee() {
  // While m_fled is false this puts the robot back on the beam-speed branch. Steering and axis
  // pull are scaled by the blend there, so they return gradually over the 2 s.
  m_fleeing = false;
  m_blend = 0.0f;
  m_blendDuration = 2.0f;
  m_blendStartRotation = m_localRotation;
  m_targetUp = mlVector3D(-1.0f, 0.0f, 0.0f);
  Letterbox(true);
}
