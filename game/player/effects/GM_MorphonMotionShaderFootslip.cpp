/*
 * Holds a planted foot by a pinned position and a reference yaw, both taken in SetFootDown.
 * DoUpdate turns the yaw error into leg rotations, DoPostUpdate turns the position error into a
 * displacement velocity, and DoPostPostUpdate carries the pin along with the external velocity.
 * Releasing the pin stops the displacement but not the leg twist.
 */
#include "game/player/effects/GM_MorphonMotionShaderFootslip.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>

namespace gmMorphonMotionShaderFootslipImpl {
constexpr float kDegrees = 0.017453292f;
}  // namespace gmMorphonMotionShaderFootslipImpl

gmMorphonMotionShaderFootslip::gmMorphonMotionShaderFootslip(gmMorphonData* data)
    : gmMorphonState("Footslide", data) {
  anAnimationActor* model = data != nullptr ? data->model : nullptr;
  m_model = model;
  for (int i = 0; i < c_legNodeCount; ++i) {
    anAnimationProcedural& source = m_sources[i];
    source.SetName(qorString(c_legNodeNames[i]));
    source.translationMode = anAnimationProcedural::kModeNone;
    source.rotationMode = anAnimationProcedural::kModeAddActor;
    // A missing node is skipped and leaves a null controller; the leg angles are computed all the
    // same.
    if (model == nullptr || model->GetNodeData(qorString(c_legNodeNames[i])) == nullptr) continue;
    auto* controller = dynamic_cast<anAnimationControllerProcedural*>(model->RegisterAnimation(&source));
    if (controller == nullptr) continue;
    controller->SetRotation(mlQuaternionIdentity);
    controller->SetTranslation(mlVector3DZero);
    controller->SetPriority(i == 0 ? 0.99f : 1.99f);
    controller->SetPlaying(true);
    m_controllers[i] = controller;
  }
}

gmMorphonMotionShaderFootslip::~gmMorphonMotionShaderFootslip() = default;

void gmMorphonMotionShaderFootslip::SetFootDown(gmMorphonData* data, int foot, bool hard) {
  if (foot != FootDown_Left && foot != FootDown_Right) {
    foot = FootDown_None;
    hard = false;
  }
  // Repeating the planted foot changes nothing, so the pin is not moved and a released pin stays
  // released.
  if (foot == m_planted) return;
  m_planted = foot;
  m_footPinReleased = false;
  if (foot == FootDown_None || data == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(*data);
  // The robot's own position stands in if the foot node is not found.
  mlVector3D position = host.GetPosition();
  host.NodeWorldPosition(FootName(foot), position);
  m_pinnedPosition = position;
  // Includes the current twist so the leg does not jump: with feet at 30 degrees and a twist of 10
  // the reference is 40, and the first error is again 10.
  m_referenceYaw = mlAngleNormalise(data->feetAngle + (foot == FootDown_Left ? m_leftTwist : m_rightTwist));
  host.HookAt(hard ? "FootDownHardAt" : "FootDownAt", m_pinnedPosition);
}

void gmMorphonMotionShaderFootslip::DoUpdate(gmMorphonData& data, float) {
  using gmMorphonMotionShaderFootslipImpl::kDegrees;
  const float e = mlAngleNormalise(m_referenceYaw - data.feetAngle);
  if (m_planted == FootDown_Left) {
    // The limits mirror each other: the left leg may twist from -20 to 90 degrees, the right from
    // -90 to 20. The free leg relaxes by a tenth per frame, whatever dt is.
    m_leftTwist = std::clamp(e, -20.0f * kDegrees, 90.0f * kDegrees);
    m_rightTwist += 0.1f * (0.0f - m_rightTwist);
  } else if (m_planted == FootDown_Right) {
    m_rightTwist = std::clamp(e, -90.0f * kDegrees, 20.0f * kDegrees);
    m_leftTwist += 0.1f * (0.0f - m_leftTwist);
  } else {
    m_leftTwist += 0.1f * (0.0f - m_leftTwist);
    m_rightTwist += 0.1f * (0.0f - m_rightTwist);
  }
  const bool bound = data.model == m_model;
  for (int i = 0; i < c_legNodeCount; ++i) {
    // Nodes 0 to 3, the pelvis included, follow the left twist. Thigh, shin and foot weights add
    // up to 1, so a twist of 50 degrees splits into 20, 20 and 10.
    m_legAngles[i] = (i < 4 ? m_leftTwist : m_rightTwist) * c_legWeights[i];
    if (bound && m_controllers[i] != nullptr) m_controllers[i]->SetRotation(mlQuaternion(mlAxis::Z, m_legAngles[i]));
  }
}

void gmMorphonMotionShaderFootslip::DoPostUpdate(gmMorphonData& data, float dt) {
  if (m_footPinReleased) return;
  m_pinStrength += 0.1f * (m_pinStrengthTarget - m_pinStrength);
  mlVector3D displacement = data.localVelocity;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D foot = mlVector3DZero;
  const bool planted = m_planted != FootDown_None && host.NodeWorldPosition(FootName(m_planted), foot);
  if (planted) {
    // A step needs time: with none the robot is not displaced.
    if (dt <= 0.0f) {
      data.slipDisplacementVelocity = mlVector3DZero;
      return;
    }
    const mlQuaternion rotation = host.GetOrientation();
    mlQuaternion inverse(rotation.w, -rotation.x, -rotation.y, -rotation.z);
    const mlVector3D drift = inverse.TransformVector(foot - m_pinnedPosition);
    const mlVector3D v = inverse.TransformVector(data.worldVelocity - data.externalVelocity) * dt;
    // Strength 0 keeps the robot's own step, strength 1 cancels the drift. With v.x = 0.2, drift.x
    // = 0.1 and strength 0.5 the step is 0.05.
    const mlVector3D step(v.x + m_pinStrength * (-drift.x - v.x), v.y + m_pinStrength * (-drift.y - v.y), 0.0f);
    const float squared = step.MagnitudeSquared();
    // Outside 0.005 to 3 units the previous displacement and the pin are left as they are.
    if (squared > c_maxStep * c_maxStep || squared < c_minStep * c_minStep) return;
    displacement = data.inverseFrameRotation.TransformVector(rotation.TransformVector(step) * (1.0f / dt));
  }
  data.slipDisplacementVelocity = displacement;
  data.slipDisplacementSet = true;
  // The pin moves to where this step should bring the foot, so the next drift measures only the
  // deviation from it.
  if (planted) m_pinnedPosition = foot + data.frameRotation.TransformVector(displacement) * dt;
}

void gmMorphonMotionShaderFootslip::DoPostPostUpdate(gmMorphonData& data, float dt) {
  // DoPostUpdate leaves the external velocity out of the step, so the pin has to travel with it or
  // that motion would count as drift.
  m_pinnedPosition = m_pinnedPosition + data.externalVelocity * dt;
}

void gmMorphonMotionShaderFootslip::DoStop(gmMorphonData& data) {
  if (data.model != m_model) return;
  for (anAnimationControllerProcedural* controller : m_controllers)
    if (controller != nullptr) controller->SetPlaying(false);
}
